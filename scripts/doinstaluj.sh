# Sourced by the project's scripts, from the repository's top. A script lists in
# `missing` the Debian packages that this machine lacks, then calls doinstaluj, which
# installs them with apt-get, as root or through sudo (its arguments go to apt-get
# install). Where there is no apt-get it names them and stops the script.
#   missing=()
#   brak ninja ninja-build     # the package ninja-build, unless ninja is on the PATH
#   doinstaluj --no-install-recommends

missing=()

# Adds the package $2 to those missing unless the command $1 is on the PATH.
brak() { command -v "$1" >/dev/null || missing+=("$2"); }

# Installs the packages missing, if any.
doinstaluj() {
    [ ${#missing[@]} -gt 0 ] || return 0
    if ! command -v apt-get >/dev/null; then
        echo "${0##*/}: install ${missing[*]} (the Debian names), then run it again" >&2
        exit 1
    fi
    local sudo=
    [ "$(id -u)" -eq 0 ] || sudo=sudo
    $sudo apt-get update -q
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "$@" "${missing[@]}"
}
