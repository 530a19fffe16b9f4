"""A pseudo-terminal with the calculator on it: the one set-up that tests/edycja.py,
tests/dialog.py and bench/wklejenie.py share."""
import fcntl
import pty
import resource
import signal
import struct
import subprocess
import termios


def ustaw_rozmiar(fd, szerokosc, wysokosc=40):
    """Sets the window's size; a program in the terminal's foreground hears of a change
    by SIGWINCH."""
    fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", wysokosc, szerokosc, 0, 0))


def otworz(szerokosc=80, wysokosc=40):
    """A new pseudo-terminal of that size: (the side the test reads and types on, the
    side the program is given)."""
    glowny, podlegly = pty.openpty()
    ustaw_rozmiar(podlegly, szerokosc, wysokosc)
    return glowny, podlegly


def uruchom(argumenty, podlegly, wejscie=None, wyjscie=None, sterujacy=True, ignorowane=(), **inne):
    """Starts the program with podlegly as its standard input and output (wejscie and
    wyjscie in their place where given). With sterujacy the terminal is the controlling
    terminal of a session of the program's own, the program in its foreground, so that
    Ctrl-C, Ctrl-\\ and Ctrl-Z send their signals, as a shell leaves it; without, the
    program shares this process's session and only reads and writes the terminal. The
    signals in ignorowane are ignored, as nohup leaves them, and a crash leaves no core
    file behind."""
    def w_dziecku():
        if sterujacy:
            fcntl.ioctl(0, termios.TIOCSCTTY, 0)
        resource.setrlimit(resource.RLIMIT_CORE, (0, 0))
        for sygnal in ignorowane:
            signal.signal(sygnal, signal.SIG_IGN)
    return subprocess.Popen(argumenty, stdin=podlegly if wejscie is None else wejscie,
                            stdout=podlegly if wyjscie is None else wyjscie, close_fds=True,
                            start_new_session=sterujacy, preexec_fn=w_dziecku, **inne)
