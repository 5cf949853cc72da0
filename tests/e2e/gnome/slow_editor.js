// A slow editor of our own for the GNOME end-to-end tests (gjs
// slow_editor.js DOCUMENT [--paste-busy MS] [--copy-busy MS]
// [--password | --hidden]):
// a GTK 4 text view whose paste or copy key keeps it busy that long first,
// as a program with a large document is, and that writes its text to
// DOCUMENT at each change. Each copy it makes and each paste it starts is a
// line on standard output. With --password, a password field instead,
// which copies nothing; with --hidden, a field that hides its text and
// copies nothing, but does not say it holds a password, as some browsers'
// do not.

imports.gi.versions.Gtk = '4.0';
const {GLib, Gtk} = imports.gi;
const System = imports.system;

const [document, ...options] = ARGV;
let pasteBusy = 0;
let copyBusy = 0;
let field = null;
for (let i = 0; i < options.length; i += 2) {
    if (options[i] === '--password' || options[i] === '--hidden')
        [field, i] = [options[i], i - 1];
    else if (options[i] === '--paste-busy')
        pasteBusy = Number(options[i + 1]);
    else if (options[i] === '--copy-busy')
        copyBusy = Number(options[i + 1]);
    else
        throw new Error(`unknown option ${options[i]}`);
}

const application = new Gtk.Application({application_id: 'org.sorviken.tests.SlowEditor'});
application.connect('activate', () => {
    const window = new Gtk.ApplicationWindow({application, title: 'slow editor',
        default_width: 600, default_height: 400});
    if (field) {
        const entry = field === '--password' ? new Gtk.PasswordEntry()
            : new Gtk.Text({visibility: false, input_purpose: Gtk.InputPurpose.FREE_FORM});
        entry.connect('changed', () => GLib.file_set_contents(document, entry.get_text()));
        window.set_child(entry);
        window.present();
        entry.grab_focus();
        return;
    }
    const view = new Gtk.TextView();
    view.buffer.connect('changed', buffer => {
        const [start, end] = buffer.get_bounds();
        GLib.file_set_contents(document, buffer.get_text(start, end, true));
    });
    // Busy, not waiting: the main loop stops as a program's does that
    // works through a large document.
    view.connect('paste-clipboard', () => {
        print('paste');
        GLib.usleep(pasteBusy * 1000);
    });
    view.connect('copy-clipboard', () => {
        GLib.usleep(copyBusy * 1000);
        print('copied');
    });
    window.set_child(view);
    window.present();
    view.grab_focus();
});
System.exit(application.run([]));
