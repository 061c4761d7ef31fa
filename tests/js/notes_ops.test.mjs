// notes_ops.js against a mock of the Notes object model: every behaviour the sync engine relies on.
import assert from 'node:assert/strict';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import {after, beforeEach, test} from 'node:test';

import {loadScript, makeNotesApp} from './notesmock.mjs';

const scriptPath = process.env.KELP_NOTES_OPS_SCRIPT ??
    path.join(path.dirname(new URL(import.meta.url).pathname), '../../resources/scripts/notes_ops.js');
const work = fs.mkdtempSync(path.join(os.tmpdir(), 'kelp-notes-ops-'));
after(() => fs.rmSync(work, {recursive: true, force: true}));

let counter = 0;
let opsFile;
let resultFile;
beforeEach(() => {
    counter += 1;
    opsFile = path.join(work, `ops-${counter}.json`);
    resultFile = path.join(work, `result-${counter}.json`);
});

function library({denied = false} = {}) {
    return makeNotesApp({
        denied,
        accounts: [
            {
                name: 'iCloud',
                folders: [
                    {
                        name: 'Notes',
                        notes: [
                            {id: 'n1', body: '<div>One</div>', created: 10, mod: 100, attachments: 0},
                            {id: 'n2', body: '<div>Two 🐘</div>', created: 20, mod: 200, attachments: 2},
                        ],
                    },
                    {name: 'Empty', notes: []},
                    {name: 'Recently Deleted', notes: [{id: 'gone', body: 'x', created: 1, mod: 1}]},
                    {name: 'Private', notes: [{id: 'n3', body: '<div>secret</div>', created: 30, mod: 300, locked: true, attachments: 1}]},
                ],
            },
            {name: 'On My Mac', folders: [{name: 'Notes', notes: [{id: 'm1', body: 'm', created: 40, mod: 400}]}]},
        ],
    });
}

// Runs the script over `ops` (an array, or raw text for the ops file) and returns the parsed result.
function runOps(mock, ops) {
    fs.writeFileSync(opsFile, typeof ops === 'string' ? ops : JSON.stringify(ops));
    const script = loadScript(scriptPath, mock.app);
    assert.equal(script.run([opsFile, resultFile]), 'ok');
    assert.deepEqual(script.writes, [{file: resultFile, atomically: true}]);
    return JSON.parse(fs.readFileSync(resultFile, 'utf8'));
}

test('list pairs every note outside Recently Deleted with its time, accounts and folders in order', () => {
    const [result] = runOps(library(), [{op: 'list'}]);
    assert.deepEqual(result, {op: 'list', ok: true, list: [['n1', 100], ['n2', 200], ['n3', 300], ['m1', 400]]});
});

test('get reads an open note whole and a locked one without its body or attachments', () => {
    const mock = library();
    const results = runOps(mock, [{op: 'get', id: 'n2'}, {op: 'get', id: 'n3'}]);
    assert.deepEqual(results, [
        {op: 'get', ok: true, id: 'n2', locked: false, body: '<div>Two 🐘</div>', mod: 200, created: 20, attachments: 2},
        {op: 'get', ok: true, id: 'n3', locked: true, body: '', mod: 300, created: 30, attachments: 0},
    ]);
    assert.deepEqual(mock.reads, {lockedBody: 0, lockedAttachments: 0});
});

test('create adds the note to the default folder and answers its identifier and time', () => {
    const mock = library();
    const [result] = runOps(mock, [{op: 'create', local: 'L1', html: '<div>Fresh ✨</div>'}]);
    assert.equal(result.op, 'create');
    assert.equal(result.ok, true);
    assert.equal(result.local, 'L1');
    const made = mock.find(result.id);
    assert.equal(made.f.name, 'Notes');
    assert.equal(made.a.name, 'iCloud');
    assert.equal(made.n.body, '<div>Fresh ✨</div>');
    assert.equal(result.mod, made.n.mod);
});

test('update replaces the body and reports the time read after the write', () => {
    const mock = library();
    const [result] = runOps(mock, [{op: 'update', id: 'n1', local: 'L1', html: '<div>Changed</div>'}]);
    const note = mock.find('n1').n;
    assert.equal(note.body, '<div>Changed</div>');
    assert.ok(note.mod > 100);
    assert.deepEqual(result, {op: 'update', ok: true, local: 'L1', id: 'n1', mod: note.mod});
});

test('delete moves the note to Recently Deleted, after which list no longer names it', () => {
    const mock = library();
    const results = runOps(mock, [{op: 'delete', id: 'n1'}, {op: 'list'}]);
    assert.deepEqual(results[0], {op: 'delete', ok: true, id: 'n1'});
    assert.equal(mock.find('n1').f.name, 'Recently Deleted');
    assert.ok(!results[1].list.some(([id]) => id === 'n1'));
});

test('a failing operation gives a failure record and the following operations still run', () => {
    const results = runOps(library(), [
        {op: 'get', id: 'missing'},
        {op: 'update', id: 'missing', local: 'L9', html: 'x'},
        {op: 'create', local: 'L2', html: '<div>after</div>'},
        {op: 'list'},
    ]);
    assert.deepEqual(results[0], {op: 'get', ok: false, id: 'missing', error: "Error: Can't get object."});
    assert.deepEqual(results[1], {op: 'update', ok: false, id: 'missing', local: 'L9', error: "Error: Can't get object."});
    assert.equal(results[2].ok, true);
    assert.equal(results[3].list.length, 5);
});

test('an unknown operation, or an entry that is not an operation, yields no result', () => {
    const results = runOps(library(), [{op: 'list'}, {op: 'rename', id: 'n1'}, null, 7, {op: 'delete', id: 'n2'}]);
    assert.deepEqual(results.map(r => r.op), ['list', 'delete']);
});

test('an empty batch writes an empty array without addressing Notes', () => {
    assert.deepEqual(runOps(library({denied: true}), []), []);
});

test('text beyond ASCII survives the result file as UTF-8', () => {
    runOps(library(), [{op: 'get', id: 'n2'}]);
    assert.ok(fs.readFileSync(resultFile).includes(Buffer.from('🐘', 'utf8')));
});

test('failures outside the operations end the run with an error and write no result', async t => {
    const cases = [
        {name: 'missing ops file', ops: null, message: /Cannot read the operations file/},
        {name: 'ops not JSON', ops: '[{"op":', message: /JSON|Unexpected|end/i},
        {name: 'ops not UTF-8', ops: Buffer.from([0x5b, 0xff, 0x5d]), message: /Cannot read the operations file/},
        {name: 'ops not an array', ops: '{"op":"list"}', message: /does not hold a list/},
        {name: 'permission refused', ops: '[{"op":"list"}]', denied: true, message: /-1743/},
    ];
    for (const c of cases) {
        await t.test(c.name, () => {
            counter += 1;
            const ops = path.join(work, `bad-ops-${counter}.json`);
            const result = path.join(work, `bad-result-${counter}.json`);
            if (c.ops !== null) {
                fs.writeFileSync(ops, c.ops);
            }
            const script = loadScript(scriptPath, library({denied: c.denied}).app);
            assert.throws(() => script.run([ops, result]), c.message);
            assert.ok(!fs.existsSync(result));
        });
    }
});

test('an unwritable result file ends the run with an error', () => {
    fs.writeFileSync(opsFile, '[{"op":"list"}]');
    const script = loadScript(scriptPath, library().app);
    assert.throws(() => script.run([opsFile, path.join(work, 'no-such-folder', 'result.json')]), /Cannot write the result file/);
});
