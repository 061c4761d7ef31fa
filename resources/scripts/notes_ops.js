// Kelp's automation script for the Notes application (JavaScript for Automation).
//
//   osascript -l JavaScript notes_ops.js <ops.json> <result.json>
//
// Reads a JSON array of operations, performs them in order against Notes, and writes one result per
// operation to the result file as UTF-8 JSON, atomically. Results never travel through standard
// output: its encoding is not ours to choose. A failure outside the per-operation traps (unreadable
// operations, Notes out of reach, unwritable result) ends the run with an error, which osascript
// reports on standard error with a non-zero exit status.

ObjC.import('Foundation');

const RECENTLY_DELETED = 'Recently Deleted';

function readText(path) {
    const text = $.NSString.stringWithContentsOfFileEncodingError(path, $.NSUTF8StringEncoding, null);
    if (text.isNil()) {
        throw new Error('Cannot read the operations file ' + path);
    }
    return ObjC.unwrap(text);
}

function writeTextAtomically(path, text) {
    const written = $(text).writeToFileAtomicallyEncodingError(path, true, $.NSUTF8StringEncoding, null);
    if (!written) {
        throw new Error('Cannot write the result file ' + path);
    }
}

function millis(date) {
    return date.getTime();
}

function listNotes(app) {
    const pairs = [];
    const accounts = app.accounts();
    for (let a = 0; a < accounts.length; a++) {
        const folders = accounts[a].folders();
        for (let f = 0; f < folders.length; f++) {
            const folder = folders[f];
            if (folder.name() === RECENTLY_DELETED) {
                continue;
            }
            // One request for all identifiers and one for all dates: a folder of thousands of notes
            // costs two Apple events, not thousands.
            const ids = folder.notes.id();
            if (ids.length === 0) {
                continue;
            }
            const dates = folder.notes.modificationDate();
            for (let i = 0; i < ids.length; i++) {
                pairs.push([ids[i], millis(dates[i])]);
            }
        }
    }
    return pairs;
}

function getNote(app, id) {
    const note = app.notes.byId(id);
    const locked = note.passwordProtected();
    // A locked note's body and attachments are never read: asking would prompt for its password.
    return {
        op: 'get',
        ok: true,
        id: id,
        locked: locked,
        body: locked ? '' : note.body(),
        mod: millis(note.modificationDate()),
        created: millis(note.creationDate()),
        attachments: locked ? 0 : note.attachments().length,
    };
}

function createNote(app, local, html) {
    const note = app.Note({body: html});
    app.defaultAccount.defaultFolder.notes.push(note);
    return {op: 'create', ok: true, local: local, id: note.id(), mod: millis(note.modificationDate())};
}

function updateNote(app, id, local, html) {
    const note = app.notes.byId(id);
    note.body = html;
    // Read after the write: the engine records this time as the one that matches the pushed text.
    return {op: 'update', ok: true, local: local, id: id, mod: millis(note.modificationDate())};
}

function deleteNote(app, id) {
    app.delete(app.notes.byId(id));
    return {op: 'delete', ok: true, id: id};
}

function perform(app, operation) {
    if (operation === null || typeof operation !== 'object') {
        return null;
    }
    const op = operation.op;
    try {
        switch (op) {
        case 'list':
            return {op: 'list', ok: true, list: listNotes(app)};
        case 'get':
            return getNote(app, operation.id);
        case 'create':
            return createNote(app, operation.local, operation.html);
        case 'update':
            return updateNote(app, operation.id, operation.local, operation.html);
        case 'delete':
            return deleteNote(app, operation.id);
        default:
            return null;
        }
    } catch (error) {
        const failure = {op: op, ok: false};
        if (operation.id !== undefined) {
            failure.id = operation.id;
        }
        if (operation.local !== undefined) {
            failure.local = operation.local;
        }
        failure.error = String(error);
        return failure;
    }
}

function run(argv) {
    const opsPath = argv[0];
    const resultPath = argv[1];
    const operations = JSON.parse(readText(opsPath));
    if (!Array.isArray(operations)) {
        throw new Error('The operations file does not hold a list of operations');
    }
    const app = Application('Notes');
    if (operations.length > 0) {
        // Address Notes once outside the per-operation traps, so that a refused permission or a
        // missing application fails the run as a whole instead of failing every operation.
        app.accounts.name();
    }
    const results = [];
    for (let i = 0; i < operations.length; i++) {
        const result = perform(app, operations[i]);
        if (result !== null) {
            results.push(result);
        }
    }
    writeTextAtomically(resultPath, JSON.stringify(results));
    return 'ok';
}
