/* exported init */
// A clipboard history extension of our own for the GNOME end-to-end tests,
// as some are: each new clipboard's text is read at once and set again as
// its own, in the one type the shell's clipboards hold.

const {GLib, Gio, Meta} = imports.gi;

const TEXT = 'text/plain;charset=utf-8';

class HistoryReSetter {
    enable() {
        this._selection = global.display.get_selection();
        this._own = null;
        this._id = this._selection.connect('owner-changed', (selection, type, source) => {
            if (type !== Meta.SelectionType.SELECTION_CLIPBOARD || !source || source === this._own)
                return;
            if (!selection.get_mimetypes(type).includes(TEXT))
                return;
            const stream = Gio.MemoryOutputStream.new_resizable();
            selection.transfer_async(type, TEXT, -1, stream, null, (_, result) => {
                try {
                    selection.transfer_finish(result);
                    stream.close(null);
                } catch (_) {
                    return;
                }
                this._own = Meta.SelectionSourceMemory.new(TEXT, stream.steal_as_bytes());
                selection.set_owner(type, this._own);
                log('history re-setter: the clipboard set again');
            });
        });
    }

    disable() {
        this._selection.disconnect(this._id);
        this._own = null;
    }
}

function init() {
    return new HistoryReSetter();
}
