// The clipboard's keeper for a fix: sorviken-shell-clipboard, a program of
// the package that sets the clipboard aside, serves the paste and puts the
// clipboard back through the shell's Xwayland, which the shell bridges to
// its Wayland programs with every MIME type. The shell's own clipboard
// holds one type, and tells no one when a program fetches it; the keeper
// does both. See ShellClipboardMain.cpp for the lines it speaks.

import GLib from 'gi://GLib';
import Gio from 'gi://Gio';

// How long each of the keeper's answers may take.
const ANSWER_TIMES = {
    saved: 15000,     // every type of the clipboard read, one after another
    owned: 3000,
    ready: 3000,
    pasted: 40000,    // the program's paste, with the grace time it is given
    restored: 5000,
};

// Types that stand for the X11 selection protocol, not for data: the shell
// lists them for an X11 owner, and the keeper serves them of itself.
const PROTOCOL_TYPES = ['TARGETS', 'TIMESTAMP', 'MULTIPLE', 'SAVE_TARGETS', 'DELETE', 'INSERT_SELECTION', 'INSERT_PROPERTY'];

const encoder = new TextEncoder();
const decoder = new TextDecoder();

// A name as the keeper writes it, each byte but a few as %XX: MIME names
// hold spaces too (LibreOffice's do).
export function percentDecoded(name) {
    const bytes = [];
    for (let i = 0; i < name.length; i++) {
        if (name[i] === '%' && /^[0-9A-F]{2}$/i.test(name.slice(i + 1, i + 3))) {
            bytes.push(parseInt(name.slice(i + 1, i + 3), 16));
            i += 2;
        } else {
            bytes.push(...encoder.encode(name[i]));
        }
    }
    return decoder.decode(new Uint8Array(bytes));
}

export class ClipboardKeeper {
    // Starts the keeper at `path` and waits until it has set the clipboard
    // aside. Null where it cannot keep this clipboard: no such program, no
    // Xwayland, an owner that did not answer it, or a clipboard that it
    // sees otherwise than the shell does (`offered`, the shell's types);
    // the caller then keeps the clipboard itself, as well as it can.
    static async start(path, offered) {
        if (!path || !GLib.file_test(path, GLib.FileTest.IS_EXECUTABLE))
            return null;
        const keeper = new ClipboardKeeper(path);
        try {
            const saved = await keeper._answer('saved');
            const types = saved.split(' ').slice(1).map(percentDecoded);
            const missing = offered.filter(type =>
                !PROTOCOL_TYPES.includes(type) && !types.includes(type));
            if (missing.length === 0)
                return keeper;
            log(`Сорвикен: the clipboard's keeper does not see ${missing.join(', ')}`);
        } catch (error) {
            log(`Сорвикен: no clipboard's keeper: ${error.message}`);
        }
        keeper.leave();
        return null;
    }

    constructor(path) {
        this._process = Gio.Subprocess.new([path],
            Gio.SubprocessFlags.STDIN_PIPE | Gio.SubprocessFlags.STDOUT_PIPE);
        // Reaped when it ends, which is when another program takes the
        // clipboard it keeps, long after the fix.
        this._process.wait_async(null, () => {});
        this._input = this._process.get_stdin_pipe();
        this._writing = Promise.resolve();
        this._output = new Gio.DataInputStream({base_stream: this._process.get_stdout_pipe()});
        this._lines = [];
        this._waiting = null;
        this._ended = false;
        this._closed = false;
        this._timers = new Set();
        this._readLines();
    }

    // Timeouts of its own, which abandon() removes.
    _withTimeout(promise, ms, what) {
        let timer = 0;
        const timeout = new Promise((_, reject) => {
            timer = GLib.timeout_add(GLib.PRIORITY_DEFAULT, ms, () => {
                this._timers.delete(timer);
                timer = 0;
                reject(new Error(`the clipboard's keeper did not answer ${what} within ${ms / 1000} s`));
                return GLib.SOURCE_REMOVE;
            });
            this._timers.add(timer);
        });
        return Promise.race([promise, timeout]).finally(() => {
            if (timer && this._timers.delete(timer))
                GLib.source_remove(timer);
        });
    }

    // The conversion on the clipboard, for the paste; true once the keeper
    // owns it.
    async serve(text) {
        const bytes = encoder.encode(text);
        const header = encoder.encode(`serve ${bytes.length}\n`);
        const message = new Uint8Array(header.length + bytes.length);
        message.set(header);
        message.set(bytes, header.length);
        this._send(message);
        return await this._answer('owned') === 'owned';
    }

    // From now on, a fetch is the paste's.
    async markPaste() {
        await this._answer('ready', 'paste-next');
    }

    // The paste key has gone out: true once the program has fetched the
    // paste, false where it did not within the grace time; the clipboard
    // is back either way when this returns. `late()` is called where the
    // paste time passes without a fetch. 'taken' where another program took
    // the clipboard first: the keeper can see no paste, and puts the
    // clipboard back on restore().
    async waitForPaste(late) {
        this._sendLine('paste-sent');
        let answer = await this._answer('pasted');
        if (answer === 'late') {
            late();
            answer = await this._answer('pasted');
        }
        if (answer === 'taken')
            return 'taken';
        await this._answer('restored');
        return answer === 'pasted';
    }

    // Puts the clipboard back, and waits until it is; again, after a
    // restore, over a copy that a watcher re-set.
    async restore() {
        await this._answer('restored', 'restore');
    }

    // Ends the keeper, the clipboard untouched: it never changed.
    leave() {
        if (this._closed)
            return;
        this._sendLine('leave');
        this._close();
    }

    // Ends the talk at once, as when the extension is turned off: the
    // keeper takes the end of its input for "restore", and puts the
    // clipboard back by itself; nothing more is waited for.
    abandon() {
        for (const timer of this._timers)
            GLib.source_remove(timer);
        this._timers.clear();
        const waiting = this._waiting;
        this._waiting = null;
        this._ended = true;
        waiting?.reject(new Error("the clipboard's keeper was let go"));
        this._close();
    }

    _close() {
        if (this._closed)
            return;
        this._closed = true;
        this._writing = this._writing.then(() =>
            this._input.close_async(GLib.PRIORITY_DEFAULT, null, null));
    }

    _sendLine(line) {
        this._send(encoder.encode(`${line}\n`));
    }

    // Writes one after another, as a stream takes one at a time; a keeper
    // that has ended reads nothing, and its answers say so.
    _send(bytes) {
        this._writing = this._writing.then(() => new Promise(resolve => {
            this._input.write_all_async(bytes, GLib.PRIORITY_DEFAULT, null, (stream, result) => {
                try {
                    stream.write_all_finish(result);
                } catch (_) {}
                resolve();
            });
        }));
    }

    // The next line the keeper says, after sending `command` if given.
    _answer(what, command = null) {
        if (command)
            this._sendLine(command);
        const next = new Promise((resolve, reject) => {
            if (this._lines.length > 0)
                resolve(this._lines.shift());
            else if (this._ended)
                reject(new Error(`the clipboard's keeper ended before it said ${what}`));
            else
                this._waiting = {resolve, reject};
        });
        // An answer that comes after its time is no answer to a later
        // question: the keeper is done with.
        return this._withTimeout(next, ANSWER_TIMES[what], what).catch(error => {
            this._waiting = null;
            this._ended = true;
            throw error;
        });
    }

    _readLines() {
        this._output.read_line_async(GLib.PRIORITY_DEFAULT, null, (stream, result) => {
            let line = null;
            try {
                [line] = stream.read_line_finish_utf8(result);
            } catch (_) {}
            const waiting = this._waiting;
            this._waiting = null;
            if (line === null) {
                this._ended = true;
                waiting?.reject(new Error('the clipboard\'s keeper ended'));
                return;
            }
            if (waiting)
                waiting.resolve(line);
            else
                this._lines.push(line);
            this._readLines();
        });
    }
}
