#!/usr/bin/env python3
"""The matrix's cells spread over machines, as GNU parallel over ssh spreads them: an sshd of the test's own
on a port of its own, with host and user keys made for the run, reached by two host names; the cells of
one target and compiler at three levels (satwarden-proof --cells) run over both, each alone into a folder of its own, and
their rows merged give the grid and the rows that the same cells give run in one process. The sshd dies
with the test, however it ends.

    cells_over_ssh.py <prefix> <folder>

Where the cells are skipped for want of their packages, the check exits 77, which ctest reports as
skipped.
"""
import ctypes
import getpass
import shutil
import signal
import socket
import subprocess
import sys
import time
from pathlib import Path

SET = Path(__file__).resolve().parent / "tiny_library" / "src"
CELLS = ["x86-64", "gcc-12", "-O1", "-O2", "-Os"]
HOSTS = ["host1", "host2"]
SSHD = "/usr/sbin/sshd"  # sshd re-executes itself by its absolute path


def fail(line):
    sys.exit(f"cells_over_ssh: error: {line}")


def run(command, **where):
    done = subprocess.run(command, capture_output=True, text=True, **where)
    return done.returncode, done.stdout, done.stderr


def dies_with_parent():
    """In the sshd's process before it starts: SIGTERM when the test's process ends, however it ends."""
    ctypes.CDLL(None, use_errno=True).prctl(1, signal.SIGTERM)  # PR_SET_PDEATHSIG


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def sshd(work):
    """An sshd for the run's own user key, listening on 127.0.0.1 at a free port: the port and the ssh
    config that names the hosts."""
    for key in ("host_key", "user_key"):
        status, out, err = run(["ssh-keygen", "-q", "-t", "ed25519", "-N", "", "-f", work / key])
        if status != 0:
            fail(f"ssh-keygen: status {status}: {err.strip()}")
    (work / "authorized_keys").write_text((work / "user_key.pub").read_text())
    port = free_port()
    (work / "sshd_config").write_text(f"""Port {port}
ListenAddress 127.0.0.1
HostKey {work}/host_key
AuthorizedKeysFile {work}/authorized_keys
PidFile {work}/sshd.pid
StrictModes no
UsePAM no
PasswordAuthentication no
KbdInteractiveAuthentication no
PermitRootLogin prohibit-password
""")
    (work / "ssh_config").write_text(f"""Host {' '.join(HOSTS)}
    HostName 127.0.0.1
    Port {port}
    User {getpass.getuser()}
    IdentityFile {work}/user_key
    IdentitiesOnly yes
    BatchMode yes
    StrictHostKeyChecking no
    UserKnownHostsFile /dev/null
    LogLevel ERROR
""")
    if getpass.getuser() == "root":
        Path("/run/sshd").mkdir(parents=True, exist_ok=True)  # where root's sshd drops its privileges
    log = open(work / "sshd.log", "w")
    server = subprocess.Popen([SSHD, "-D", "-e", "-f", work / "sshd_config"], stdin=subprocess.DEVNULL,
                              stdout=log, stderr=log, preexec_fn=dies_with_parent)
    for _ in range(100):
        if server.poll() is not None:
            fail(f"sshd stopped with status {server.returncode}: {(work / 'sshd.log').read_text().strip()}")
        with socket.socket() as s:
            if s.connect_ex(("127.0.0.1", port)) == 0:
                return server
        time.sleep(0.1)
    fail(f"sshd did not listen on port {port} within 10 s")


def merged(proof, kernels, rows):
    """The grid and the rows of the rows files, merged."""
    status, out, err = run([proof, "--kernels", kernels, "--merge", *sorted(rows), "--found"])
    if status != 0 or not rows:
        fail(f"satwarden-proof --merge of {len(rows)} rows files: status {status}:\n{out}{err}")
    return out


def main():
    prefix, work = Path(sys.argv[1]).resolve(), Path(sys.argv[2]).resolve()
    proof = prefix / "bin" / "satwarden-proof"
    shutil.rmtree(work, ignore_errors=True)
    work.mkdir(parents=True)
    kernels = work / "tiny"
    shutil.copytree(SET, kernels)
    status, cells, err = run([proof, "--cells", *CELLS])
    if status != 0 or len(cells.splitlines()) < 2:
        fail(f"satwarden-proof --cells {' '.join(CELLS)}: status {status}, and not a few cells:\n{cells}{err}")

    server = sshd(work)
    try:
        spread = ["parallel", "--will-cite", "--ssh", f"ssh -F {work}/ssh_config", "-S", ",".join(f"1/{h}" for h in HOSTS),
                  "--colsep", " ", "--joblog", work / "jobs", "--wd", work,
                  proof, kernels, "{1}", "{2}", "{3}", "--into", work / "cells" / "{#}"]
        status, out, err = run(spread, input=cells)
    finally:
        server.terminate()
        server.wait()
    jobs = [line.split("\t") for line in (work / "jobs").read_text().splitlines()[1:]] if (work / "jobs").exists() else []
    if any(job[6] == "77" for job in jobs):
        print(out)
        sys.exit(77)
    if status != 0 or len(jobs) != len(cells.splitlines()) or {job[1] for job in jobs} != set(HOSTS):
        fail(f"parallel over ssh: status {status}, or not every cell run, or not on both hosts "
             f"({' '.join(sorted({job[1] for job in jobs}))}):\n{out}{err}")
    status, out, err = run([proof, kernels, *CELLS, "--into", work / "one"])
    if status != 0:
        fail(f"satwarden-proof {' '.join(CELLS)} in one process: status {status}:\n{out}{err}")
    over_ssh = merged(proof, kernels, list((work / "cells").rglob("*.rows")))
    in_one = merged(proof, kernels, list((work / "one").rglob("*.rows")))
    if over_ssh != in_one:
        fail(f"the grid of the cells run over ssh is not that of the cells run in one process:\n{over_ssh}\n"
             f"in one process:\n{in_one}")
    print(f"cells_over_ssh: {len(jobs)} cells over {' and '.join(HOSTS)}, merged, give the grid of one process:\n{over_ssh}")


if __name__ == "__main__":
    main()
