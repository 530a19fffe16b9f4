# Sourced by the project's scripts, from the repository's top. A script lists in
# `missing` the Debian packages that this machine lacks, then calls doinstaluj, which
# installs them with apt-get, as root or through sudo (its arguments go to apt-get
# install). Where they cannot be installed so, it names them and the command that
# installs them as root, and stops the script with status 1.
#   missing=()
#   brak ninja ninja-build     # the package ninja-build, unless ninja is on the PATH
#   doinstaluj --no-install-recommends

missing=()

# Adds the package $2 to those missing unless the command $1 is on the PATH.
brak() { command -v "$1" >/dev/null || missing+=("$2"); }

# Installs the packages missing, if any, and stops the script where it cannot.
doinstaluj() {
    [ ${#missing[@]} -gt 0 ] || return 0
    local sudo=
    if [ "$(id -u)" != 0 ]; then
        command -v sudo >/dev/null || nie_mozna_doinstalowac "not root, and there is no sudo" "$@"
        sudo=sudo
    fi
    command -v apt-get >/dev/null || nie_mozna_doinstalowac "there is no apt-get" "$@"
    # -y: no question to answer, as from a script or CI there may be no one to answer it.
    $sudo apt-get update -q &&
        $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "$@" "${missing[@]}" ||
        nie_mozna_doinstalowac "${sudo:+sudo }apt-get failed" "$@"
}

# Says why the packages missing cannot be installed, which they are, and the command
# that installs them as root (with doinstaluj's arguments), then stops the script.
nie_mozna_doinstalowac() {
    local powod=$1
    shift
    {
        echo "${0##*/}: cannot install what this needs: $powod."
        echo "Missing (Debian packages): ${missing[*]}"
        echo "Install them as root (on Debian or Ubuntu), then run $0 again:"
        echo "    apt-get update && apt-get install $*${*:+ }${missing[*]}"
    } >&2
    exit 1
}
