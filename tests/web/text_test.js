// The framework's text in the game's page, in headless Chromium: what it draws with a face
// "installed on the system" (a playback's Jump To Time dialog) shows its letters, from the
// faces the program brings, as a page can read no system font; and a message box the game
// has no picture to draw in (an error before its window) is shown in the page's message
// panel rather than only on the console.
//
//   node tests/web/text_test.js BUILD_DIR [CASE_REGEX]     # BUILD_DIR: scripts/build-web.sh's
//
// The site is served from a scratch folder (runCasesWithFiles), with a kept demo beside it.
'use strict';

const path = require('path');
const { sleep } = require('./cdp');
const { decodePng } = require('./png');
const { SOURCE_DIR, runCasesWithFiles, expect, expectEqual } = require('./harness');

const DEMO = path.join(SOURCE_DIR, 'tests', 'game', 'demo', 'title.dmo');
const WHITE = '255,255,255';
const BLACK = '0,0,0';

async function startGame(context, args, files = []) {
    const page = await context.newPage();
    const query = '?args=' + encodeURIComponent(args) + (files.length ? '&files=' + files.join(',') : '');
    await page.goto(context.url + 'index.html' + query);
    await page.waitFor("zubbosPage.state !== 'loading'", { what: 'the game to start', timeout: 120000 });
    return page;
}

// A text field: the longest run of white pixels on a row under a black line (its frame;
// the dialog's own frame is white too, but on the game's picture): {y, left, right}.
function textField(picture) {
    let best = { y: -1, left: 0, right: -1 };
    for (let y = 1; y < picture.height; y++) {
        let runStart = -1;
        for (let x = 0; x <= picture.width; x++) {
            const white = x < picture.width && picture.pixel(x, y).join(',') === WHITE;
            if (white && runStart < 0) runStart = x;
            if (!white && runStart >= 0) {
                const framed = picture.pixel((runStart + x) >> 1, y - 1).join(',') === BLACK;
                if (framed && x - 1 - runStart > best.right - best.left) best = { y, left: runStart, right: x - 1 };
                runStart = -1;
            }
        }
    }
    return best;
}

// The pixels that are not the dialog's flat body colour in the rows between its frame and
// its text field, across the field's width: the header's and the label's letters. Rows
// where the body colour is not the most common one are the frame or what lies beyond it.
function labelPixels(picture) {
    const field = textField(picture);
    expect(field.right - field.left >= 200, 'no text field in the dialog (widest white run ' + (field.right - field.left + 1) + ' pixels)');
    // Up past the field's frame, to the body's first plain row.
    let y = field.y - 4;
    const body = picture.pixel(field.left, y).join(',');
    let letters = 0;
    for (; y >= 0; y--) {
        let plain = 0;
        let others = 0;
        for (let x = field.left; x <= field.right; x++) {
            if (picture.pixel(x, y).join(',') === body) plain++;
            else others++;
        }
        if (plain <= others) break;
        letters += others;
    }
    return letters;
}

const cases = [
    {
        name: "a playback's Jump To Time dialog shows its header and label",
        async run(context) {
            const page = await startGame(context, '-play -demofile=title.dmo --state-log=/dev/stdout', ['title.dmo']);
            await page.waitForConsole((e) => e.text.startsWith('{"tick"'), { what: 'the playback', timeout: 120000 });
            await page.evaluate("document.getElementById('canvas').focus()");
            await page.key('j');
            // The dialog is up once its field is.
            let picture = null;
            for (let tries = 0; tries < 50; tries++) {
                await sleep(200);
                picture = decodePng(await page.screenshot());
                const field = textField(picture);
                if (field.right - field.left >= 200) break;
            }
            const letters = labelPixels(picture);
            // "Jump To Time" and "Time before the end of the demo (h:m:s)" at 12 to 14 points:
            // well over a thousand pixels of letters and their edges.
            expect(letters >= 400, 'the dialog shows no text above its field: ' + letters + ' pixels differ from its body');
            expect(page.dialogs.length === 0, 'a browser dialog opened: ' + JSON.stringify(page.dialogs));
        },
    },
    {
        name: 'an error box with no picture to draw it in is shown in the page',
        async run(context) {
            // Each stops the game before it has a window: a demo that is not there, a folder
            // without the game's data.
            for (const [args, said] of [
                ['-play -demofile=nothere.dmo', 'nothere.dmo'],
                ['-changedir=/tmp', 'does not hold the game data'],
            ]) {
                const page = await startGame(context, args);
                await page.waitFor("zubbosPage.state === 'ended'", { what: args + ': the game to stop', timeout: 120000 });
                const boxes = await page.evaluate('zubbosPage.boxes');
                expect(Array.isArray(boxes) && boxes.length === 1, args + ': the page got no box: ' + JSON.stringify(boxes));
                const [box] = boxes;
                expectEqual(box.kind, 'error', args + ": the box's kind");
                expect(box.text.includes(said), args + ': the box says ' + JSON.stringify(box.text));
                const panel = await page.evaluate(`(() => ({
                    hidden: document.getElementById('message').hidden,
                    title: document.getElementById('message-title').textContent,
                    text: document.getElementById('message-text').textContent,
                    detail: document.getElementById('message-detail').textContent,
                }))()`);
                expect(!panel.hidden, args + ': the message panel is hidden');
                expectEqual([panel.title, panel.text], [box.title, box.text], args + ': the panel');
                expect(panel.detail.includes('exit status 1'), args + ': the panel does not say the game ended: ' + panel.detail);
                expect(page.dialogs.length === 0, args + ': a browser dialog opened: ' + JSON.stringify(page.dialogs));
            }
        },
    },
];

async function main() {
    if (!process.argv[2]) throw new Error('usage: node text_test.js BUILD_DIR [CASE_REGEX]');
    return runCasesWithFiles(cases, { buildDir: process.argv[2], filter: process.argv[3], files: [DEMO] });
}

main().then(
    (passed) => process.exit(passed ? 0 : 1),
    (error) => {
        console.error(error.stack || error);
        process.exit(1);
    }
);
