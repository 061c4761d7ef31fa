// A small stand-in for the pieces of the automation runtime that notes_ops.js touches: the Notes
// object model (accounts, folders, notes, lazy specifiers that fail when evaluated) and the
// Foundation file functions. It records what the script reads, so tests can prove that a locked
// note's body is never asked for.
import fs from 'node:fs';
import path from 'node:path';
import vm from 'node:vm';

export function makeNotesApp({accounts, defaultAccount = 0, defaultFolder = 0, denied = false}) {
    let clock = 1700000000000;
    let nextID = 1000;
    const reads = {lockedBody: 0, lockedAttachments: 0};
    const all = () => accounts.flatMap(a => a.folders.flatMap(f => f.notes.map(n => ({a, f, n}))));
    const find = id => all().find(entry => entry.n.id === id);
    const touch = note => {
        clock += 1;
        note.mod = clock;
    };
    const checkAccess = () => {
        if (denied) {
            throw new Error('Not authorized to send Apple events to Notes. (-1743)');
        }
    };

    // A note specifier resolves only when one of its properties is read, as in the real runtime.
    function noteSpecifier(id) {
        const resolve = () => {
            checkAccess();
            const entry = find(id);
            if (!entry) {
                throw new Error("Can't get object.");
            }
            return entry.n;
        };
        const spec = {
            id: () => resolve().id,
            passwordProtected: () => !!resolve().locked,
            modificationDate: () => new Date(resolve().mod),
            creationDate: () => new Date(resolve().created),
            attachments: () => {
                const note = resolve();
                if (note.locked) {
                    reads.lockedAttachments += 1;
                }
                return new Array(note.attachments || 0).fill({});
            },
        };
        Object.defineProperty(spec, 'body', {
            get() {
                return () => {
                    const note = resolve();
                    if (note.locked) {
                        reads.lockedBody += 1;
                    }
                    return note.body;
                };
            },
            set(html) {
                const note = resolve();
                note.body = html;
                touch(note);
            },
        });
        return spec;
    }

    function folderSpecifier(folder) {
        return {
            name: () => folder.name,
            notes: {
                id: () => folder.notes.map(n => n.id),
                modificationDate: () => folder.notes.map(n => new Date(n.mod)),
                push: made => {
                    checkAccess();
                    clock += 1;
                    const note = {id: 'x-test://note/p' + nextID++, body: made.props.body, created: clock, mod: clock};
                    folder.notes.push(note);
                    made.bind(note.id);
                },
            },
        };
    }

    const accountsCall = () => {
        checkAccess();
        return accounts.map(account => ({folders: () => account.folders.map(folderSpecifier)}));
    };
    // In the runtime an element collection is callable and also answers bulk property reads.
    Object.defineProperty(accountsCall, 'name', {
        value: () => {
            checkAccess();
            return accounts.map(a => a.name);
        },
    });

    const app = {
        accounts: accountsCall,
        notes: {byId: noteSpecifier},
        defaultAccount: {defaultFolder: {notes: {push: made => folderSpecifier(accounts[defaultAccount].folders[defaultFolder]).notes.push(made)}}},
        Note(props) {
            let boundID = null;
            const made = {props, bind: id => (boundID = id)};
            made.id = () => boundID;
            made.modificationDate = () => new Date(find(boundID).n.mod);
            return made;
        },
        delete(spec) {
            const id = spec.id();
            const {a, f, n} = find(id);
            f.notes.splice(f.notes.indexOf(n), 1);
            if (f.name !== 'Recently Deleted') {
                a.folders.find(folder => folder.name === 'Recently Deleted').notes.push(n);
            }
        },
    };
    return {app, reads, find};
}

// Foundation's file functions as the script uses them; `writes` records each result write.
function makeFoundation(writes) {
    const wrap = value => ({isNil: () => value === undefined, value});
    const $ = text => ({
        writeToFileAtomicallyEncodingError(file, atomically) {
            writes.push({file, atomically});
            try {
                const temporary = file + '.partial';
                fs.writeFileSync(temporary, Buffer.from(text, 'utf8'));
                fs.renameSync(temporary, file);
                return true;
            } catch {
                return false;
            }
        },
    });
    $.NSUTF8StringEncoding = 4;
    $.NSString = {
        stringWithContentsOfFileEncodingError(file) {
            try {
                return wrap(new TextDecoder('utf-8', {fatal: true}).decode(fs.readFileSync(file)));
            } catch {
                return wrap(undefined);
            }
        },
    };
    return {$, ObjC: {import: () => {}, unwrap: o => o.value}};
}

// Loads the script into a fresh context wired to the mock application; returns its `run`.
export function loadScript(scriptPath, app) {
    const writes = [];
    const {$, ObjC} = makeFoundation(writes);
    const context = vm.createContext({$, ObjC, Application: name => (name === 'Notes' ? app : undefined)});
    vm.runInContext(fs.readFileSync(scriptPath, 'utf8'), context, {filename: path.basename(scriptPath)});
    return {run: argv => context.run(argv), writes};
}
