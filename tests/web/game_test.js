// The game itself in its page, in headless Chromium: the kept demos replay with state logs
// byte for byte the Linux game's, the title screen is drawn whole in windows of several
// shapes, the settings come back from the browser's storage, sound starts with a click,
// and a crash shows its report.
//
//   node tests/web/game_test.js BUILD_DIR [CASE_REGEX]     # BUILD_DIR: scripts/build-web.sh's
//
// The site is served from a scratch folder of links to BUILD_DIR/site's files, with the
// kept demos beside them, so the build's own folder is never written.
'use strict';

const { execFileSync } = require('child_process');
const path = require('path');
const { sleep } = require('./cdp');
const { decodePng } = require('./png');
const { SOURCE_DIR, runCasesWithFiles, canvasBox, pointerAt, switchDeveloperKeysOn, expect, expectEqual } = require('./harness');

const DATA_FOLDER = '/home/web_user/.local/share/Zubbos 3 - Quorvian Planets (DEMO)';
const SETTINGS_FILE = '/home/web_user/.config/Tolbrek.Zubbos3.ini';
const DEMOS = path.join(SOURCE_DIR, 'tests', 'game', 'demo');
const Screen = { Publisher: 0, Title: 1, Play: 6 };
const Phase = { Playing: 0 };
// Where the game is clicked, in its own pixels: the title's start button, the tool
// palette's right arrow, and floor cells of level 1 that no Zubbo walks on in its first
// seconds (a Zubbo stepping on an arrow uses it up).
const START_BUTTON = [128, 713];
const RIGHT_ARROW_TOOL = [928, 384];
const QUIET_CELLS = [[15, 8], [9, 9]];
const Tool = { Up: 1, Down: 2, Left: 3, Right: 4 };

// The state log kept with a demo, as lines.
function keptLog(archive, name) {
    const text = execFileSync('tar', ['-xOf', path.join(DEMOS, archive), name], { maxBuffer: 1 << 30 }).toString();
    return text.split('\n').filter((line) => line !== '');
}

function stateLines(page) {
    return page.consoleLines('log').filter((line) => line.startsWith('{"tick"'));
}

async function startGame(context, args, { files = [], width = 1024, height = 768 } = {}) {
    const page = await context.newPage({ width, height });
    const query = '?args=' + encodeURIComponent(args) + (files.length ? '&files=' + files.join(',') : '');
    await page.goto(context.url + 'index.html' + query);
    await page.waitFor("zubbosPage.state !== 'loading'", { what: 'the game to start', timeout: 120000 });
    return page;
}

function pageState(page) {
    return page.evaluate('zubbosPage.state');
}

function stateSummary(state) {
    if (!state) return 'no state line yet';
    const { tick, screen, phase, paused, tool, countdown } = state;
    return JSON.stringify({ tick, screen, phase, paused, tool, countdown });
}

// Waits for an update whose --state-log line satisfies `match`, looking only at the lines
// logged after the one it returned last time, and returns that state.
async function waitForState(page, match, { what, timeout = 60000 } = {}) {
    const end = Date.now() + timeout;
    let seen = page.statesSeen || 0;
    let last = null;
    for (;;) {
        for (; seen < page.console.length; seen += 1) {
            const { type, text } = page.console[seen];
            if (type !== 'log' || !text.startsWith('{"tick"')) continue;
            last = JSON.parse(text);
            if (match(last)) {
                page.statesSeen = seen + 1;
                return last;
            }
        }
        if (Date.now() > end)
            throw new Error('waited ' + timeout + ' ms for ' + what + '; last update: ' + stateSummary(last) +
                '\nconsole:\n' + page.consoleTail(8).replace(/\{"tick".{200,}/g, (line) => line.slice(0, 200) + '...'));
        await sleep(50);
    }
}

// The newest update's state logged so far (or the next one, when none is new); later waits
// look only after it.
async function newestState(page, what) {
    for (let i = page.console.length - 1; i >= (page.statesSeen || 0); i -= 1) {
        const { type, text } = page.console[i];
        if (type === 'log' && text.startsWith('{"tick"')) {
            page.statesSeen = i + 1;
            return JSON.parse(text);
        }
    }
    return waitForState(page, () => true, { what });
}

function cellIndex([column, row]) {
    return row * 24 + column;
}

// The creatures' places: equal in two updates when play stands still.
function creaturePlaces(state) {
    return JSON.stringify(state.creatures.filter((c) => c.active).map((c) => [c.x, c.y]));
}

// Starts the game in a window of the given size, clicks START on the title and waits until
// level 1 is in play; returns the page and where the canvas is.
async function playLevel1(context, { width = 1024, height = 768, args = '' } = {}) {
    const page = await startGame(context, (args + ' --state-log=/dev/stdout').trim(), { width, height });
    await waitForState(page, (s) => s.screen === Screen.Title, { what: 'the title screen' });
    const canvas = await canvasBox(page);
    const start = pointerAt(canvas, ...START_BUTTON);
    await page.click(start.px, start.py);
    await waitForState(page, (s) => s.screen === Screen.Play && s.phase === Phase.Playing && s.countdown > 0, {
        what: 'level 1 in play after a click on START',
    });
    return { page, canvas };
}

// Measures the loudest sample the page's audio output carries from now on (SDL's
// ScriptProcessorNode, after SDL has filled each buffer): window.zubbosTestLoudest.
function listenToSound(page) {
    return page.evaluate(`(() => {
        window.zubbosTestLoudest = 0;
        window.zubbosTestBuffers = 0;
        Module.SDL2.audio.scriptProcessorNode.addEventListener('audioprocess', (event) => {
            let loudest = 0;
            for (let c = 0; c < event.outputBuffer.numberOfChannels; c += 1)
                for (const sample of event.outputBuffer.getChannelData(c)) loudest = Math.max(loudest, Math.abs(sample));
            window.zubbosTestLoudest = Math.max(window.zubbosTestLoudest, loudest);
            window.zubbosTestBuffers += 1;
        });
    })()`);
}

// The loudest sample of the next few buffers of sound.
async function loudestSoon(page) {
    await page.evaluate('window.zubbosTestLoudest = 0; window.zubbosTestBuffers = 0');
    await page.waitFor('window.zubbosTestBuffers >= 8', { what: 'eight buffers of sound', timeout: 20000 });
    return page.evaluate('window.zubbosTestLoudest');
}

const cases = [
    {
        name: 'the kept demos replay with the Linux state log, byte for byte',
        async run(context) {
            for (const [demo, archive, log, speed] of [
                ['title.dmo', 'title.log.tar.gz', 'title.log', ''],
                ['level1.dmo', 'level1.log.tar.xz', 'level1.log', ' --fast-forward'],
            ]) {
                const expected = keptLog(archive, log);
                const page = await startGame(context, '-play -demofile=' + demo + ' --state-log=/dev/stdout' + speed, {
                    files: [demo],
                });
                await page.waitFor("zubbosPage.state === 'ended'", { what: demo + ' to play to its end', timeout: 600000 });
                const played = stateLines(page);
                if (played.length !== expected.length || played.some((line, i) => line !== expected[i])) {
                    const first = played.findIndex((line, i) => line !== expected[i]);
                    throw new Error(demo + ': ' + played.length + ' lines played, ' + expected.length + ' kept; first difference at line ' +
                        (first + 1) + ':\n  played: ' + played[first] + '\n  kept:   ' + expected[first]);
                }
                expect(page.dialogs.length === 0, demo + ': a browser dialog opened: ' + JSON.stringify(page.dialogs));
            }
        },
    },
    {
        name: 'the title screen is drawn whole in a 1024x768, a wider and a smaller window',
        async run(context) {
            for (const [width, height] of [[1024, 768], [1920, 1080], [800, 600]]) {
                const size = width + 'x' + height;
                const page = await startGame(context, '--state-log=/dev/stdout', { width, height });
                await page.waitForConsole((e) => e.text.includes('"screen":' + Screen.Title + ','), {
                    what: size + ': the title screen', timeout: 60000,
                });
                await sleep(1000);
                const area = await page.evaluate(`(() => {
                    const c = document.getElementById('canvas'), r = c.getBoundingClientRect();
                    return {left: r.left, top: r.top, width: r.width, height: r.height, pixels: [c.width, c.height]};
                })()`);
                expectEqual(area.pixels, [1024, 768], size + ": the canvas's pixel size");
                const picture = decodePng(await page.screenshot());
                // Samples across the whole game area: a picture cropped, offset or not
                // drawn shows one colour (the page's background or black) over a side.
                const colours = new Set();
                const rows = [];
                for (let gy = 8; gy < 768; gy += 94) {
                    const row = [];
                    for (let gx = 8; gx < 1024; gx += 126) {
                        const px = Math.floor(area.left + (gx * area.width) / 1024);
                        const py = Math.floor(area.top + (gy * area.height) / 768);
                        const colour = picture.pixel(px, py).join(',');
                        colours.add(colour);
                        row.push(colour);
                    }
                    rows.push(row);
                }
                expect(colours.size >= 20, size + ': the game area shows only ' + colours.size + ' colours');
                for (const [edge, samples] of [['top', rows[0]], ['bottom', rows[rows.length - 1]],
                    ['left', rows.map((r) => r[0])], ['right', rows.map((r) => r[r.length - 1])]])
                    expect(samples.some((c) => c !== '0,0,0'), size + ': the ' + edge + ' edge of the game is black');
            }
        },
    },
    {
        name: 'the settings come back from the browser storage on the next visit',
        async run(context) {
            const page = await startGame(context, '');
            const read = 'Module.FS.analyzePath(' + JSON.stringify(SETTINGS_FILE) + ').exists && ' +
                'Module.FS.readFile(' + JSON.stringify(SETTINGS_FILE) + ', {encoding: "utf8"})';
            const saved = await page.waitFor(read, { what: 'the settings to be saved', timeout: 60000 });
            await page.waitFor('zubbosPage.flushes >= 1', { what: 'the settings flushed' });
            // The next visit's page loads them from IndexedDB before main (the page's own
            // tests show that); here the file is read from the browser's storage itself,
            // in another tab of the same site, with no program running.
            const other = await context.newPage();
            await other.goto(context.url + 'page.css');
            const stored = await other.evaluate(`new Promise((resolve, reject) => {
                const open = indexedDB.open('/home/web_user/.config');
                open.onerror = () => reject(open.error);
                open.onsuccess = () => {
                    const get = open.result.transaction('FILE_DATA').objectStore('FILE_DATA').get(${JSON.stringify(SETTINGS_FILE)});
                    get.onerror = () => reject(get.error);
                    get.onsuccess = () => resolve(get.result ? new TextDecoder().decode(get.result.contents) : null);
                };
            })`);
            expectEqual(stored, saved, 'the settings file in IndexedDB');
        },
    },
    // Closing or leaving the page ends the program with no further pass of its loop: it
    // saves as it goes (the run's mark says the run ended well) and the next visit finds it.
    // A browser skips beforeunload where it closes a tab by force (or discards a hidden
    // one); pagehide comes all the same.
    ...[
        { leave: 'the player closes the tab', during: 'on the title', box: false, how: (page) => page.send('Page.close') },
        { leave: 'the browser closes the tab by force', during: 'on the title', box: false,
            how: (page, context) => context.browser.closePage(page) },
        { leave: 'the player goes to another page', during: 'behind a message box', box: true,
            how: (page, context) => page.goto(context.url + 'page.css') },
    ].map(({ leave, during, box, how }) => ({
        name: 'the settings saved as ' + leave + ' ' + during + ' are there on the next visit',
        async run(context) {
            const page = await startGame(context, '--state-log=/dev/stdout');
            await waitForState(page, (s) => s.screen === Screen.Title, { what: 'the title screen' });
            // The run's mark (InProgress=i:1) is in the storage, as a crash would leave it.
            await page.waitFor('zubbosPage.flushes >= 1', { what: 'the settings flushed' });
            if (box) {
                await page.evaluate("document.getElementById('canvas').focus()");
                await switchDeveloperKeysOn(page);
                await page.key('F8');
                // The box holds the game's updates while it waits.
                const lines = () => stateLines(page).length;
                let held = false;
                for (let tries = 0; tries < 40 && !held; tries++) {
                    const before = lines();
                    await sleep(500);
                    held = lines() === before;
                }
                expect(held, 'the game ran on: F8 brought no box up');
            }
            await how(page, context);
            const next = await startGame(context, '--version');
            await next.waitFor("zubbosPage.state === 'ended'", { what: 'the next visit to end' });
            const settings = await next.evaluate('Module.FS.readFile(' + JSON.stringify(SETTINGS_FILE) + ', {encoding: "utf8"})');
            expect(settings.includes('InProgress=i:0'), 'the next visit found the run unfinished:\n' + settings);
        },
    })),
    {
        name: 'sound starts with the first click on the game',
        async run(context) {
            const page = await startGame(context, '');
            await page.waitFor('Module.SDL2 && Module.SDL2.audioContext', { what: 'the audio to open', timeout: 60000 });
            expectEqual(await page.evaluate('Module.SDL2.audioContext.state'), 'suspended', 'audio before any click');
            const area = await page.evaluate('(() => { const r = document.getElementById("canvas").getBoundingClientRect(); return [r.left + r.width / 2, r.top + r.height / 2]; })()');
            await page.click(area[0], area[1]);
            await page.waitFor("Module.SDL2.audioContext.state === 'running'", { what: 'the audio to run after a click' });
        },
    },
    {
        name: 'a click through the page starts a level and lays an arrow, a tap lays one, a long press turns it',
        async run(context) {
            // A window of another shape than the game's: the pointer goes through the scaling.
            const { page, canvas } = await playLevel1(context, { width: 1280, height: 800 });
            const [first, second] = QUIET_CELLS.map((cell) => ({ index: cellIndex(cell), at: pointerAt(canvas, cell[0] * 32 + 16, cell[1] * 32 + 16) }));
            const tool = pointerAt(canvas, ...RIGHT_ARROW_TOOL);
            await page.click(tool.px, tool.py);
            await waitForState(page, (s) => s.tool === Tool.Right, { what: 'the right arrow chosen with a click', timeout: 10000 });
            await page.click(first.at.px, first.at.py);
            await waitForState(page, (s) => s.grid[first.index] === Tool.Right, { what: 'a right arrow laid with a click', timeout: 10000 });

            await page.touchscreen();
            await page.touch(second.at.px, second.at.py, { holdMs: 80 });
            await waitForState(page, (s) => s.grid[second.index] === Tool.Right, { what: 'a right arrow laid with a tap', timeout: 10000 });
            await page.touch(first.at.px, first.at.py, { holdMs: 900 });
            const turned = await waitForState(page, (s) => s.grid[first.index] !== Tool.Right, {
                what: 'the arrow turned by a long press', timeout: 10000,
            });
            // A quarter clockwise, once: right becomes down.
            expectEqual([turned.grid[first.index], turned.grid[second.index]], [Tool.Down, Tool.Right], 'the two arrows after the long press');
            await sleep(500);
            const after = await newestState(page, 'an update after the long press');
            expectEqual(after.grid[first.index], Tool.Down, 'the turned arrow half a second later');
            expect(page.dialogs.length === 0, 'a browser dialog opened: ' + JSON.stringify(page.dialogs));
        },
    },
    {
        name: 'a game recorded in the page and left by closing the tab replays update for update',
        async run(context) {
            const { page, canvas } = await playLevel1(context, { args: '-record -demofile=played.dmo' });
            const tool = pointerAt(canvas, ...RIGHT_ARROW_TOOL);
            const cell = QUIET_CELLS[0];
            const at = pointerAt(canvas, cell[0] * 32 + 16, cell[1] * 32 + 16);
            await page.click(tool.px, tool.py);
            await page.click(at.px, at.py);
            await waitForState(page, (s) => s.grid[cellIndex(cell)] === Tool.Right, { what: 'an arrow laid', timeout: 10000 });
            await sleep(1000);
            const recorded = stateLines(page);
            await page.send('Page.close');
            // The closing page saved the recording; a playback that runs out of it ends.
            const replay = await startGame(context, '-play -demofile=played.dmo --fast-forward --state-log=/dev/stdout');
            await replay.waitFor("zubbosPage.state === 'ended'", { what: 'the playback to end', timeout: 180000 });
            const replayed = stateLines(replay);
            const differs = recorded.findIndex((line, i) => line !== replayed[i]);
            expect(differs < 0, 'update ' + differs + ' of ' + recorded.length + ' differs in the playback (of ' +
                replayed.length + ' updates):\n' + recorded[differs] + '\n' + replayed[differs]);
        },
    },
    {
        name: 'a hidden tab mutes and pauses the game, and it goes on when shown again',
        async run(context) {
            const { page } = await playLevel1(context);
            await listenToSound(page);
            expect((await loudestSoon(page)) > 0, 'no sound in play before the tab was hidden');

            await page.hide();
            // Updates go on, counted, while play stands still as in a minimised game, and
            // nothing is heard. A Zubbo walks a pixel in about ten updates. A hidden page's
            // timers run about once a second, and the game hears of the hiding at its next
            // pass: play is looked at from two such passes on.
            const hiddenAt = await newestState(page, 'an update once hidden');
            await sleep(2500);
            const still = await waitForState(page, (s) => s.tick >= hiddenAt.tick + 20, { what: '20 updates while hidden', timeout: 30000 });
            const later = await waitForState(page, (s) => s.tick >= still.tick + 30, { what: '30 more updates while hidden', timeout: 60000 });
            expectEqual([later.countdown, creaturePlaces(later)], [still.countdown, creaturePlaces(still)],
                'the countdown and the Zubbos while hidden (update ' + still.tick + ' and ' + later.tick + ')');
            expectEqual(await loudestSoon(page), 0, 'the loudest sample while hidden');

            await page.show();
            const shown = await newestState(page, 'an update once shown');
            await waitForState(page, (s) => creaturePlaces(s) !== creaturePlaces(shown), { what: 'the Zubbos walking again once shown', timeout: 20000 });
            expect((await loudestSoon(page)) > 0, 'no sound once the tab was shown again');
            expectEqual(await pageState(page), 'running', 'the page once shown');
        },
    },
    {
        name: 'a crash shows its report in the page and keeps it',
        async run(context) {
            const page = await startGame(context, '-crash');
            await page.waitFor("zubbosPage.state === 'crashed'", { what: 'the crash box', timeout: 60000 });
            const report = await page.evaluate('zubbosPage.crashReport');
            expect(report.length > 100, 'the report is short: ' + report);
            expect(!(await page.evaluate("document.getElementById('crash').hidden")), 'the crash box is hidden');
            await page.waitFor('zubbosPage.flushes >= 1', { what: 'the report flushed' });
            const kept = await page.evaluate('Module.FS.analyzePath(' + JSON.stringify(DATA_FOLDER + '/crash.txt') + ').exists');
            expect(kept, 'no crash.txt in the per-user folder');
            expect(page.dialogs.length === 0, 'a browser dialog opened: ' + JSON.stringify(page.dialogs));
        },
    },
];

async function main() {
    if (!process.argv[2]) throw new Error('usage: node game_test.js BUILD_DIR [CASE_REGEX]');
    return runCasesWithFiles(cases, {
        buildDir: process.argv[2],
        filter: process.argv[3],
        files: ['title.dmo', 'level1.dmo'].map((demo) => path.join(DEMOS, demo)),
    });
}

main().then(
    (passed) => process.exit(passed ? 0 : 1),
    (error) => {
        console.error(error.stack || error);
        process.exit(1);
    }
);
