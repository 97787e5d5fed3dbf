"""What a crash does to a project: every run that moves files into an existing project (new --force,
update clean, with a conflict, with a file that is not text, update --undo) ended at each of its
mutating system calls in turn, then the next command run on what it left.

The invariant, checked byte for byte after the next command: the project's files, its record
(.tidewell/answers) and the record's base (.tidewell/base/) are all what the next command makes
of the project before the run, or all what it makes of the project after it (the undo list,
.tidewell/previous/ and staging folders are the next command's own and are not compared); the
dry run that goes first changes nothing; and a following update title=B reports no conflict in a
file the user did not edit.

The calls. One run of each case is recorded with strace (-f -y -xx: every descriptor with its
path, every buffer whole). Only the program's own process counts, not the children it starts
(git, javac); its writes to descriptors 1 and 2 are output, not changes. A mutating call is an
openat that may create or write, write/pwrite/writev, rename*, unlink*/rmdir, mkdir* (mkdtemp's
mkdir too), link*/symlink*, fsync/fdatasync/syncfs, ftruncate/fallocate, fchmod*/fchown*/utimensat.

First pass: the run ended at its k-th mutating call, for every k. strace counts each system call
apart and kills on entry, so the k-th mutating call is turned into its name and its occurrence
among all calls of that name (reads included) and given to strace -e inject=NAME:signal=KILL:when=N;
the calls before it are made, it is not. strace follows no child here, so only the program's own
calls are counted and killed.

Second pass (a power loss): the recorded calls before the k-th are replayed on a model of the
file system, and the tree a power loss would leave is built from what was durable. Here k counts
the mutating calls of every thread of the program, in the recording's order, so that a power loss
also falls between flushes made side by side on threads:
- the model holds inodes (files with their bytes, folders with their entries, links); the tree
  before the run is wholly durable;
- a file's bytes are durable as they stood at its last fsync or fdatasync (a file never flushed
  is empty: its name may survive without its data);
- a folder's entries are durable as they stood at its last fsync: a name made, removed or
  renamed since is lost, so a rename survives in a folder that was flushed and is undone in one
  that was not (an inode can then stand at both names, or at neither);
- syncfs makes everything durable; sync_file_range and closing make nothing durable;
- what is not durable is dropped, all of it: the state furthest from the calls as made; a file
  whose old and new names both survive is built as one file with two links.
The tree is built from the root's durable entries down. The paths are the recording's: the run
was recorded in a folder whose path has the length of every built one, and the recording's path
is replaced by the built one's in every byte written (the marker, the journal), offsets intact.
"""
import concurrent.futures
import os
import re
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
import tidewell_run  # noqa: E402

PROGRAM = tidewell_run.program_argument()
JOBS = int(os.environ.get("TIDEWELL_JOBS", "6"))

HOST_LINE = '        tfHost.setText("localhost");\n'
TITLE_LINE = '        super(f, "Brindle");\n'

TRACED = ("openat,open,creat,write,pwrite64,writev,pwritev,pwritev2,lseek,rename,renameat,renameat2,"
          "unlink,unlinkat,rmdir,mkdir,mkdirat,link,linkat,symlink,symlinkat,fsync,fdatasync,syncfs,sync,"
          "sync_file_range,ftruncate,truncate,fallocate,fchmod,fchmodat,chmod,fchown,fchownat,chown,"
          "lchown,utimensat,clone,clone3,fork,vfork")
WRITES = {"write", "pwrite64", "writev", "pwritev", "pwritev2"}
ALWAYS_MUTATING = {"rename", "renameat", "renameat2", "unlink", "unlinkat", "rmdir", "mkdir", "mkdirat",
                   "link", "linkat", "symlink", "symlinkat", "fsync", "fdatasync", "syncfs", "sync",
                   "sync_file_range", "ftruncate", "truncate", "fallocate", "fchmod", "fchmodat", "chmod",
                   "fchown", "fchownat", "chown", "lchown", "utimensat"}
WRITING_OPEN = ("O_WRONLY", "O_RDWR", "O_CREAT", "O_TRUNC")


# --- the recorded calls ------------------------------------------------------------------------

class Call:
    """One system call as strace shows it: its name, its arguments (strings and annotated paths
    decoded), its result (the number, and the path of a returned descriptor)."""

    def __init__(self, pid, name, arguments, result):
        self.pid, self.name, self.arguments = pid, name, arguments
        number = re.match(r"-?\d+", result)
        self.result = int(number.group()) if number else 0
        self.result_path = Decoded(re.search(r"<((?:\\x..)*)>", result).group(1)) if "<" in result else None

    def Descriptor(self, index):
        """The descriptor argument at index: (its number or AT_FDCWD, its path)."""
        match = re.fullmatch(r"(AT_FDCWD|-?\d+)<((?:\\x..)*)>.*", self.arguments[index], re.S)
        if not match:
            return self.arguments[index], None
        return match.group(1), os.fsdecode(Decoded(match.group(2)))

    def Bytes(self, index):
        return Decoded(self.arguments[index][1:-1])

    def Text(self, index):
        return os.fsdecode(self.Bytes(index))

    def Failed(self):
        return self.result < 0

    def IsMutating(self):
        if self.name in ALWAYS_MUTATING:
            return True
        if self.name in WRITES:
            return self.Descriptor(0)[0] not in ("1", "2")
        if self.name in ("openat", "open"):
            flags = self.arguments[2 if self.name == "openat" else 1]
            return any(flag in flags.split("|") for flag in WRITING_OPEN)
        return self.name == "creat"

    def __str__(self):
        shown = []
        for argument in self.arguments:
            if argument.startswith('"'):
                text = os.fsdecode(Decoded(argument[1:-1]))
                shown.append(repr(text if len(text) < 40 else text[:37] + "..."))
            else:
                shown.append(re.sub(r"<((?:\\x..)*)>", lambda m: "<" + os.fsdecode(Decoded(m.group(1))) + ">",
                                    argument))
        return f"{self.name}({', '.join(shown)})"


def Decoded(hexed):
    return bytes.fromhex(hexed.replace("\\x", ""))


def SplitArguments(text):
    """The top-level arguments of a call (strings hold only \\xNN, so no quote or comma inside)."""
    arguments, depth, start, quoted = [], 0, 0, False
    for index, char in enumerate(text):
        if char == '"':
            quoted = not quoted
        elif quoted:
            continue
        elif char in "{[(<":
            depth += 1
        elif char in "}])>":
            depth -= 1
        elif char == "," and depth == 0:
            arguments.append(text[start:index].strip())
            start = index + 1
    if text.strip():
        arguments.append(text[start:].strip())
    return arguments


def JoinedCalls(lines):
    """Each call of the trace as (pid, its text), in the order the calls were entered; a call that
    strace shows unfinished is joined with its resumption (one never resumed keeps no result)."""
    joined, unfinished = [], {}
    for line in lines:
        match = re.match(r"(\d+)\s+(.*)$", line)  # strace pads the number to a width
        if not match:
            continue
        pid, rest = int(match.group(1)), match.group(2)
        if rest.endswith("<unfinished ...>"):
            unfinished[pid] = len(joined)
            joined.append((pid, rest[: -len("<unfinished ...>")].rstrip()))
            continue
        resumed = re.match(r"<\.\.\. \w+ resumed>(.*)$", rest)
        if resumed:
            if pid in unfinished:
                slot = unfinished.pop(pid)
                joined[slot] = (pid, joined[slot][1] + resumed.group(1))
            continue
        joined.append((pid, rest))
    return joined


def ParsedTrace(lines, leader):
    """The calls of the program's own process (its threads too), in the order they were entered.
    A thread's first calls can stand in the trace before the clone that made it returns, so its
    threads are read from the whole trace first; children (git, javac) are left out."""
    joined = [(pid, re.match(r"(\w+)\((.*)\)\s+= (.*)$", text, re.S)) for pid, text in JoinedCalls(lines)]
    made = {}  # thread id -> the thread that made it
    for pid, whole in joined:
        if whole and whole.group(1) in ("clone", "clone3") and "CLONE_THREAD" in whole.group(2):
            number = re.match(r"\d+", whole.group(3))
            if number and int(number.group()) > 0:
                made[int(number.group())] = pid
    threads = {leader}
    while grown := {thread for thread, maker in made.items() if maker in threads} - threads:
        threads |= grown
    return [Call(pid, whole.group(1), SplitArguments(whole.group(2)), whole.group(3))
            for pid, whole in joined if whole and pid in threads]


def Recorded(command, cwd, env):
    """The calls of one whole run of the command, and its exit status."""
    with tempfile.NamedTemporaryFile(prefix="tidewell-trace-") as trace:
        strace = ["strace", "-f", "-qq", "-y", "-xx", "-s", "67108864", "-o", trace.name, "-e", "trace=" + TRACED]
        result = subprocess.run(strace + command, cwd=cwd, env=env, stdin=subprocess.DEVNULL,
                                stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, timeout=120)
        with open(trace.name, errors="surrogateescape") as file:
            lines = file.read().splitlines()
    leader = int(lines[0].split()[0])
    return ParsedTrace(lines, leader), result.returncode


def KillPoints(calls):
    """For each mutating call of the program's own thread: (its index in calls, its name, its
    occurrence among that thread's calls of that name, from 1)."""
    seen, points = {}, []
    leader = calls[0].pid if calls else None
    for index, call in enumerate(calls):
        if call.pid != leader or call.name in ("clone", "clone3", "fork", "vfork"):
            continue
        seen[call.name] = seen.get(call.name, 0) + 1
        if call.IsMutating():
            points.append((index, call.name, seen[call.name]))
    return points


def PowerLossPoints(calls):
    """The index in calls of every mutating call, on whichever of the program's threads: a power
    loss can come between two flushes that run on threads side by side."""
    return [index for index, call in enumerate(calls) if call.IsMutating()]


# --- the persistence model ---------------------------------------------------------------------

class Inode:
    def __init__(self, kind, data=b"", target=""):
        self.kind, self.target, self.mode = kind, target, 0o644 if kind == "file" else 0o755
        self.data, self.durable_data = bytearray(data), bytes(data)
        self.entries, self.durable_entries = {}, {}

    def Flush(self):
        self.durable_data = bytes(self.data)
        self.durable_entries = dict(self.entries)


class FileSystemModel:
    """The project's tree as the recorded calls change it: what stands now, and what is durable."""

    def __init__(self, folder):
        self.root_path = folder
        self.root = self.Loaded(folder)
        self.descriptors = {}  # number -> [inode, offset]
        self.inodes = []

    def Loaded(self, path):
        if os.path.islink(path):
            inode = Inode("link", target=os.readlink(path))
        elif os.path.isdir(path):
            inode = Inode("folder")
            inode.entries = {name: self.Loaded(os.path.join(path, name)) for name in sorted(os.listdir(path))}
        else:
            inode = Inode("file", tidewell_run.read(path))
        inode.mode = os.lstat(path).st_mode & 0o7777
        inode.Flush()
        return inode

    def Inside(self, path):
        return path is not None and (path == self.root_path or path.startswith(self.root_path + "/"))

    def Parent(self, path):
        """The folder inode holding path and the entry's name, or None outside the project."""
        path = os.path.normpath(path)
        if not self.Inside(path) or path == self.root_path:
            return None, None
        folder = self.root
        for part in os.path.relpath(os.path.dirname(path), self.root_path).split("/"):
            if part == ".":
                continue
            folder = folder.entries.get(part) if folder and folder.kind == "folder" else None
        return (folder, os.path.basename(path)) if folder and folder.kind == "folder" else (None, None)

    def At(self, path):
        if os.path.normpath(path) == self.root_path:
            return self.root
        folder, name = self.Parent(path)
        return folder.entries.get(name) if folder else None

    def PathOf(self, call, descriptor_index, name_index):
        number, folder = call.Descriptor(descriptor_index)
        name = call.Text(name_index)
        return name if name.startswith("/") else os.path.join(folder or "", name)

    def Handle(self, call, index):
        """The inode behind the descriptor argument, or None where it is outside the project."""
        number, path = call.Descriptor(index)
        if path is None:
            return None
        path = path.removesuffix(" (deleted)")
        if not self.Inside(path):
            return None
        known = self.descriptors.get(number)
        return known[0] if known else self.At(path)

    def Apply(self, call):
        if call.Failed():
            return
        name = call.name
        if name in ("openat", "open", "creat"):
            path = self.PathOf(call, 0, 1) if name == "openat" else call.Text(0)
            flags = call.arguments[2] if name == "openat" else (call.arguments[1] if name == "open" else "O_CREAT")
            self.Opened(path, flags, str(call.result))
        elif name in WRITES:
            self.Written(call)
        elif name == "lseek":
            self.Seeked(call)
        elif name in ("ftruncate", "truncate"):
            inode = self.Handle(call, 0) if name == "ftruncate" else self.At(call.Text(0))
            if inode and inode.kind == "file":
                length = int(call.arguments[1])
                inode.data = inode.data[:length] + bytearray(max(0, length - len(inode.data)))
        elif name in ("mkdir", "mkdirat"):
            path = call.Text(0) if name == "mkdir" else self.PathOf(call, 0, 1)
            self.Made(path, Inode("folder"))
        elif name in ("symlink", "symlinkat"):
            target = call.Text(0)
            path = call.Text(1) if name == "symlink" else self.PathOf(call, 1, 2)
            self.Made(path, Inode("link", target=target))
        elif name in ("link", "linkat"):
            old, new = (call.Text(0), call.Text(1)) if name == "link" else (self.PathOf(call, 0, 1),
                                                                             self.PathOf(call, 2, 3))
            if self.At(old):
                self.Made(new, self.At(old))
        elif name in ("unlink", "rmdir", "unlinkat"):
            path = self.PathOf(call, 0, 1) if name == "unlinkat" else call.Text(0)
            folder, entry = self.Parent(path)
            if folder:
                folder.entries.pop(entry, None)
        elif name in ("rename", "renameat", "renameat2"):
            old, new = (call.Text(0), call.Text(1)) if name == "rename" else (self.PathOf(call, 0, 1),
                                                                               self.PathOf(call, 2, 3))
            self.Renamed(old, new, name == "renameat2" and "RENAME_EXCHANGE" in call.arguments[4])
        elif name in ("fsync", "fdatasync"):
            inode = self.Handle(call, 0)
            if inode:
                inode.Flush()
        elif name in ("syncfs", "sync"):
            self.FlushAll(self.root)
        elif name in ("fchmod", "fchmodat", "chmod"):
            inode = self.Handle(call, 0) if name == "fchmod" else self.At(
                call.Text(0) if name == "chmod" else self.PathOf(call, 0, 1))
            if inode:
                inode.mode = int(call.arguments[-1] if name != "fchmodat" else call.arguments[2], 8)

    def Opened(self, path, flags, number):
        flags = flags.split("|")
        inode = self.At(path) if self.Inside(path) else None
        if inode is None and "O_CREAT" in flags and self.Inside(path):
            inode = Inode("file")
            self.Made(path, inode)
        if inode is None:
            self.descriptors.pop(number, None)
            return
        if "O_TRUNC" in flags and inode.kind == "file":
            inode.data = bytearray()
        self.descriptors[number] = [inode, len(inode.data) if "O_APPEND" in flags else 0]

    def Written(self, call):
        inode = self.Handle(call, 0)
        if inode is None or inode.kind != "file":
            return
        number = call.Descriptor(0)[0]
        state = self.descriptors.setdefault(number, [inode, len(inode.data)])
        if call.name in ("write", "pwrite64"):
            data = call.Bytes(1)
        else:
            data = b"".join(Decoded(part) for part in re.findall(r'iov_base="((?:\\x..)*)"', call.arguments[1]))
        data = data[: call.result]
        if call.name.startswith("pwrite"):
            offset = int(call.arguments[3])
        else:
            offset = state[1]
            state[1] += len(data)
        if len(inode.data) < offset:
            inode.data += bytearray(offset - len(inode.data))
        inode.data[offset:offset + len(data)] = data

    def Seeked(self, call):
        state = self.descriptors.get(call.Descriptor(0)[0])
        if state and call.result >= 0:
            state[1] = call.result

    def Made(self, path, inode):
        folder, name = self.Parent(path)
        if folder is not None:
            folder.entries[name] = inode

    def Renamed(self, old, new, exchange):
        old_folder, old_name = self.Parent(old)
        new_folder, new_name = self.Parent(new)
        if old_folder is None or new_folder is None or old_name not in old_folder.entries:
            return
        moved = old_folder.entries.pop(old_name)
        if exchange:
            old_folder.entries[old_name] = new_folder.entries[new_name]
        new_folder.entries[new_name] = moved

    def FlushAll(self, inode):
        inode.Flush()
        for entry in inode.entries.values():
            self.FlushAll(entry)

    def CurrentFiles(self):
        """Every file as it stands now (not as it is durable), by relative path."""
        files = {}

        def Walk(inode, path):
            for name, entry in inode.entries.items():
                if entry.kind == "folder":
                    Walk(entry, path + name + "/")
                elif entry.kind == "file":
                    files[path + name] = bytes(entry.data)
        Walk(self.root, "")
        return files

    def BuildDurable(self, target, recorded_root, built_root):
        """Writes the tree a power loss would leave at target (the recording's path replaced); a
        file that stands at two names is one file with two links, as on the disk."""
        built = {}

        def Build(inode, path):
            if inode.kind == "file" and id(inode) in built:
                os.link(built[id(inode)], path)
            elif inode.kind == "folder":
                os.makedirs(path, exist_ok=True)
                for name, entry in inode.durable_entries.items():
                    Build(entry, os.path.join(path, name))
                os.chmod(path, inode.mode | 0o700)
            elif inode.kind == "link":
                os.symlink(inode.target, path)
            else:
                with open(path, "wb") as file:
                    file.write(inode.durable_data.replace(recorded_root, built_root))
                os.chmod(path, inode.mode)
                built[id(inode)] = path
        Build(self.root, target)


# --- the cases -----------------------------------------------------------------------------------

class Case:
    """A project in its state before the run (made by prepare in the folder `p`), the run, and the
    files in which the user made a conflict of their own."""

    def __init__(self, name, prepare, run, user_conflicts=(), leaves_markers=False):
        self.name, self.prepare, self.run = name, prepare, run
        self.user_conflicts, self.leaves_markers = set(user_conflicts), leaves_markers


def Tidewell(folder, *arguments, check=True):
    result = tidewell_run.run([PROGRAM, *arguments], folder)
    if check and result.returncode not in (0, 6):
        raise AssertionError(f"tidewell {' '.join(arguments)}: {result.returncode}: {result.stderr}")
    return result


def Edited(folder, name, old, new):
    path = os.path.join(folder, "p", name)
    text = tidewell_run.read(path)
    old, new = (line.replace("\n", "\r\n").encode() for line in (old, new))
    assert old in text, f"{name} has no line {old!r}"
    tidewell_run.write(path, text.replace(old, new))


def PrepareOld(folder):
    Tidewell(folder, "new", "Mailer", "-o", "p", "title=Old", "retry=5")


def PrepareEdited(folder):
    Tidewell(folder, "new", "Mailer", "-o", "p")
    Edited(folder, "Mailer.java", HOST_LINE, '        tfHost.setText("mail.example.org");  // our relay\n')


def PrepareConflict(folder):
    Tidewell(folder, "new", "Mailer", "-o", "p")
    Edited(folder, "Mailer.java", TITLE_LINE, '        super(f, "Write to us");\n')


def PrepareNotText(folder):
    Tidewell(folder, "new", "Mailer", "-o", "p")
    readme = os.path.join(folder, "p", "README.TXT")
    tidewell_run.write(readme, tidewell_run.read(readme).decode().encode("utf-16"))


def PrepareUpdated(folder):
    PrepareEdited(folder)
    Tidewell(folder, "update", "p", "product=on", "title=Other")


CASES = [
    Case("new --force", PrepareOld,
         ["new", "Mailer", "-o", "p", "--force", "title=New", "product=on"]),
    Case("update, clean merge", PrepareEdited, ["update", "p", "title=A", "retry=5"]),
    Case("update, conflict", PrepareConflict, ["update", "p", "title=Support Mail"], {"Mailer.java"}, True),
    Case("update, not text", PrepareNotText, ["update", "p", "retry=5"], {"README.TXT"}),
    Case("update --undo", PrepareUpdated, ["update", "p", "--undo"]),
]


# --- the next command and the invariant ------------------------------------------------------------

def Compared(files):
    """What the invariant compares: everything but the next command's own undo list, previous/
    and staging folders."""
    return {path: data for path, data in files.items()
            if not path.startswith((".tidewell/previous/", ".tidewell/undo"))
            and not any(part.startswith(".tidewell-") for part in path.split("/"))}


def Snapshot(folder):
    project = os.path.join(folder, "p")
    return tidewell_run.snapshot(project) if os.path.isdir(project) else {}


def NextCommand(folder):
    """Runs what comes next in the project (a dry run, then an update without new answers); what
    went wrong, or None, and what the invariant compares."""
    before = Snapshot(folder)
    dry = Tidewell(folder, "update", "p", "--dry-run", check=False)
    if Snapshot(folder) != before:
        return f"the dry run changed the project (exit {dry.returncode}: {dry.stderr.strip()[:300]})", None
    result = Tidewell(folder, "update", "p", check=False)
    if result.returncode not in (0, 3, 6):
        return f"the next update failed (exit {result.returncode}: {result.stderr.strip()[:300]})", None
    return None, Compared(Snapshot(folder))


def Differences(found, expected):
    changed = sorted(path for path in set(found) | set(expected) if found.get(path) != expected.get(path))
    return ", ".join(changed[:6]) + (" …" if len(changed) > 6 else "")


class Explorer:
    """One case's recording, its two reference outcomes and its checks, in a work folder."""

    def __init__(self, case, work):
        self.case, self.work = case, work
        self.start = self.Folder("start")
        case.prepare(self.start)
        self.start_files = Snapshot(self.start)
        recording = self.Copy("r0000")
        self.recorded_root = os.path.join(recording, "p").encode()
        self.calls, status = Recorded([PROGRAM, *case.run], recording, tidewell_run.environment())
        if status not in (0, 6):
            raise AssertionError(f"{case.name}: the recorded run ended with {status}")
        self.points = KillPoints(self.calls)
        self.cuts = PowerLossPoints(self.calls)
        self.CheckReplay(recording)
        self.expected = {}
        for state, folder in (("old", self.start), ("new", recording)):
            reference = self.Folder("reference-" + state)
            shutil.copytree(os.path.join(folder, "p"), os.path.join(reference, "p"), symlinks=True)
            problem, files = NextCommand(reference)
            if problem:
                raise AssertionError(f"{case.name}: on the {state} project: {problem}")
            self.expected[state] = files
        # The recording's folder stays, as the run left it: the built trees are placed beside it.

    def Replayed(self, end):
        """The model after the recorded calls before index end, from the tree before the run."""
        model = FileSystemModel(self.recorded_root.decode())
        model.root = model.Loaded(os.path.join(self.start, "p"))
        for call in self.calls[:end]:
            model.Apply(call)
        return model

    def CheckReplay(self, recording):
        """The replay of every call must make what the run made, or the second pass proves nothing."""
        replayed, made = self.Replayed(len(self.calls)).CurrentFiles(), Snapshot(recording)
        if replayed != made:
            raise AssertionError(f"{self.case.name}: the replay of the recorded calls differs from the run in "
                                 f"{Differences(replayed, made)}")

    def Folder(self, name):
        path = os.path.join(self.work, name)
        os.makedirs(path)
        return path

    def Copy(self, name):
        folder = self.Folder(name)
        shutil.copytree(os.path.join(self.start, "p"), os.path.join(folder, "p"), symlinks=True)
        return folder

    def Checked(self, folder):
        """What breaks the invariant after the next command in folder, or None."""
        problem, files = NextCommand(folder)
        if problem:
            return problem
        state = next((name for name, expected in self.expected.items() if files == expected), None)
        if state is None:
            return ("neither the old nor the new project: differs from the old in "
                    f"{Differences(files, self.expected['old'])}; from the new in "
                    f"{Differences(files, self.expected['new'])}")
        force = ["--force"] if self.case.leaves_markers and state == "new" else []
        following = Tidewell(folder, "update", "p", "title=B", "--json", *force, check=False)
        if following.returncode not in (0, 6) or following.report is None:
            return f"update title=B ended with {following.returncode}: {following.stderr.strip()[:300]}"
        conflicts = {entry["path"] for entry in following.report["files"]
                     if entry["outcome"] in ("conflict", "not-text")}
        unmade = sorted(path for path in conflicts if os.path.basename(path) not in self.case.user_conflicts)
        if unmade:
            return f"update title=B reports conflicts the user did not make: {', '.join(unmade)}"
        return None

    def Killed(self, number):
        """First pass: the run ended at its number-th mutating call (from 1)."""
        _, name, occurrence = self.points[number - 1]
        folder = self.Copy(f"k{number:04d}")
        run = subprocess.run(["strace", "-qq", "-o", "/dev/null", "-e", f"trace={name}",
                              "-e", f"inject={name}:signal=KILL:when={occurrence}", PROGRAM, *self.case.run],
                             cwd=folder, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                             stderr=subprocess.PIPE, timeout=120)
        if run.returncode != -9 and run.returncode != 128 + 9:
            return f"the run was not killed there (exit {run.returncode})"
        try:
            return self.Checked(folder)
        finally:
            tidewell_run.remove_folder(folder)

    def PowerLost(self, number):
        """Second pass: the calls before the number-th mutating call (all of them past the last
        one) replayed, what was not durable dropped."""
        end = self.cuts[number - 1] if number <= len(self.cuts) else len(self.calls)
        model = self.Replayed(end)
        folder = self.Folder(f"d{number:04d}")
        shutil.rmtree(folder)
        os.makedirs(folder)
        model.BuildDurable(os.path.join(folder, "p"), self.recorded_root, os.path.join(folder, "p").encode())
        try:
            return self.Checked(folder)
        finally:
            tidewell_run.remove_folder(folder)

    def Describe(self, number):
        if number > len(self.points):
            return "after the last call"
        index, name, occurrence = self.points[number - 1]
        return f"at call {number} ({name} #{occurrence}: {self.Shown(self.calls[index])})"

    def DescribeCut(self, number):
        if number > len(self.cuts):
            return "after the last call"
        call = self.calls[self.cuts[number - 1]]
        return f"before mutating call {number} (thread {call.pid}: {self.Shown(call)})"

    def Shown(self, call):
        return str(call).replace(self.recorded_root.decode(), "p")


class TraceReading(unittest.TestCase):
    def test_a_thread_is_known_by_calls_before_its_clone_returns(self):
        # The thread's fsync is printed before the clone that made it returns; the child git's
        # calls are not the program's.
        lines = [
            "100 clone3({flags=CLONE_VM|CLONE_THREAD, child_tid=0x7f}, 88 <unfinished ...>",
            "101 fsync(5</p>) = 0",
            "100 <... clone3 resumed>) = 101",
            "100 clone3({flags=CLONE_VM|CLONE_VFORK, exit_signal=SIGCHLD}, 88) = 102",
            "102 unlinkat(3</p>, \"x\", 0) = 0",
            "100 fsync(4</p>) = 0",
        ]
        self.assertEqual([(call.pid, call.name) for call in ParsedTrace(lines, 100)],
                         [(100, "clone3"), (101, "fsync"), (100, "clone3"), (100, "fsync")])


class CrashExplorer(unittest.TestCase):
    maxDiff = None

    @classmethod
    def setUpClass(cls):
        cls.work = tempfile.mkdtemp(prefix="tidewell-crash-")
        cls.explorers = {}
        with concurrent.futures.ThreadPoolExecutor(JOBS) as pool:
            futures = {case.name: pool.submit(Explorer, case, os.path.join(cls.work, f"case{index}"))
                       for index, case in enumerate(CASES)}
            cls.explorers = {name: future.result() for name, future in futures.items()}

    @classmethod
    def tearDownClass(cls):
        tidewell_run.remove_folder(cls.work)

    def Explore(self, check, points, describe):
        """Runs check(explorer, k) for every case and kill point in a pool; fails with every k that
        breaks the invariant, after a table of points and breaks per case."""
        with concurrent.futures.ThreadPoolExecutor(JOBS) as pool:
            futures = {(name, number): pool.submit(check, explorer, number)
                       for name, explorer in self.explorers.items() for number in points(explorer)}
            broken = {key: future.result() for key, future in futures.items() if future.result()}
        lines = []
        for name, explorer in self.explorers.items():
            count = len(list(points(explorer)))
            bad = sorted(number for case, number in broken if case == name)
            lines.append(f"{name}: {count} points, {len(bad)} break the invariant")
            lines += [f"  {describe(explorer, number)}: {broken[(name, number)]}" for number in bad[:8]]
            if len(bad) > 8:
                lines.append(f"  … and {len(bad) - 8} more: {bad[8:]}")
        if broken:
            self.fail("\n" + "\n".join(lines))

    def test_a_kill_at_every_mutating_call(self):
        self.Explore(Explorer.Killed, lambda explorer: range(1, len(explorer.points) + 1), Explorer.Describe)

    @unittest.skipUnless(sys.platform.startswith("linux"), "the persistence model replays Linux calls")
    def test_a_power_loss_at_every_mutating_call(self):
        self.Explore(Explorer.PowerLost, lambda explorer: range(1, len(explorer.cuts) + 2), Explorer.DescribeCut)


if __name__ == "__main__":
    unittest.main()
