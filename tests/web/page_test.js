// The web page's own tests (platform/web/site), run in headless Chromium on a stand-in
// program (standin/standin.c) built the way the game is, so the page is proven on its own:
// the address's arguments and files, storage across a reload, the canvas scaled to any
// window, mouse and touch mapped through the scaling, keys only with focus, crashes and
// ends shown in the page, missing shared memory explained, downloads and a recording
// picked from disk.
//
//   node tests/web/page_test.js [CASE_REGEX]
//
// Needs emcc, chromium and node-ws (apt-get install emscripten chromium node-ws).
'use strict';

const { execFileSync, spawn } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { sleep } = require('./cdp');
const { decodePng } = require('./png');
const { SOURCE_DIR, runCases, pointerAt, expect, expectEqual } = require('./harness');

const DATA_FOLDER = '/home/web_user/.local/share/Zubbos 3 - Quorvian Planets (DEMO)';
const STANDIN_DEMO = 'stand-in demo, first line\nsecond line\n';

// BUILD_DIR/site: the page's files and the stand-in program, with a file to play beside them.
function buildStandInSite(buildDir) {
    const site = path.join(buildDir, 'site');
    fs.mkdirSync(site, { recursive: true });
    for (const name of fs.readdirSync(path.join(SOURCE_DIR, 'platform/web/site')))
        fs.copyFileSync(path.join(SOURCE_DIR, 'platform/web/site', name), path.join(site, name));
    fs.writeFileSync(path.join(site, 'run.dmo'), STANDIN_DEMO);
    fs.writeFileSync(path.join(buildDir, 'main.pak'), 'stand-in pak\n');
    execFileSync(
        process.env.EMCC || 'emcc',
        [
            '-O1', '-Wall', '-Wextra', '-Werror', '-pthread', '-sPTHREAD_POOL_SIZE=1', '-sEXIT_RUNTIME=1',
            path.join(__dirname, 'standin', 'standin.c'),
            '-o', path.join(site, 'zubbos3.js'),
            '-lidbfs.js',
            "-sEXPORTED_RUNTIME_METHODS=['FS','ENV','addRunDependency','removeRunDependency']",
            '--preload-file', path.join(buildDir, 'main.pak') + '@/main.pak',
        ],
        { stdio: 'inherit', env: { ...process.env, NODE_PATH: '/usr/share/nodejs' } }
    );
}

// Opens the page with an address query and waits until the stand-in has drawn.
async function openGame(context, query, options) {
    const page = await context.newPage(options);
    await page.goto(context.url + 'index.html' + query);
    await page.waitForConsole((e) => e.text === 'running', { what: 'the stand-in to run' });
    return page;
}

function logged(page, text) {
    return page.consoleLines('log').includes(text);
}

// Where the page put the game: the canvas's place and size in CSS pixels, and the
// toolbar's, which must not cover it.
async function gameArea(page) {
    return page.evaluate(`(() => {
        const box = (id) => { const r = document.getElementById(id).getBoundingClientRect();
                              return {left: r.left, top: r.top, width: r.width, height: r.height}; };
        return {canvas: box('canvas'), toolbar: box('toolbar')};
    })()`);
}

function overlaps(a, b) {
    return a.left < b.left + b.width && b.left < a.left + a.width && a.top < b.top + b.height && b.top < a.top + a.height;
}

function near(colour, expected) {
    return colour.every((c, i) => Math.abs(c - expected[i]) <= 24);
}

const cases = [
    {
        name: 'the address gives the arguments and the files, and the loading bar counts every byte',
        async run(context) {
            const args = '-demofile=run.dmo "two words" --state-log=/dev/stdout';
            const page = await openGame(context, '?args=' + encodeURIComponent(args) + '&files=run.dmo');
            await page.waitForConsole((e) => e.text === '{"update":3}', { what: 'the state log on the console' });
            for (const line of [
                'argument 1: -demofile=run.dmo',
                'file run.dmo: stand-in demo, first line',
                'argument 2: two words',
                'argument 3: --state-log=/dev/stdout',
                '{"update":1}',
                'preloaded: yes',
            ])
                expect(logged(page, line), 'no console line "' + line + '":\n' + page.consoleTail(20));
            const bar = await page.evaluate('[zubbosPage.bytesLoaded, zubbosPage.bytesTotal, zubbosPage.state]');
            expect(bar[1] > 0 && bar[0] === bar[1], 'the loading bar ended at ' + bar[0] + ' of ' + bar[1]);
            expectEqual(bar[2], 'running', 'the page state');
            expectEqual(page.dialogs, [], 'browser dialogs');
        },
    },
    {
        name: 'a files= name outside the page or missing stops the start with a message',
        async run(context) {
            for (const [files, said] of [
                ['../secret.dmo', 'not a plain file name'],
                ['sub/run.dmo', 'not a plain file name'],
                ['missing.dmo', 'could not load missing.dmo'],
            ]) {
                const page = await context.newPage();
                await page.goto(context.url + 'index.html?files=' + encodeURIComponent(files));
                await page.waitFor("zubbosPage.state === 'failed'", { what: 'the start to fail for ' + files });
                const message = await page.evaluate('zubbosPage.message');
                expect(message.includes(said), files + ': the message "' + message + '" does not say "' + said + '"');
                expect(!(await page.evaluate("document.getElementById('message').hidden")), 'the message is not shown');
            }
        },
    },
    {
        name: 'settings saved in one visit are there after a reload',
        async run(context) {
            const page = await openGame(context, '?args=-count-starts');
            await page.waitForConsole((e) => e.text === 'settings: start 1', { what: 'the first start counted' });
            await page.waitFor('zubbosPage.flushes >= 1', { what: 'the settings flushed to IndexedDB' });
            page.console.length = 0;
            await page.reload();
            await page.waitForConsole((e) => e.text.startsWith('settings: '), { what: 'the second start counted' });
            expect(logged(page, 'settings: start 2'), 'after the reload:\n' + page.consoleTail(10));
        },
    },
    {
        name: 'the canvas fills the window at 4:3, centred, with no scroll bars, in any window',
        async run(context) {
            for (const [width, height] of [[1024, 768], [1600, 900], [640, 900], [500, 300], [1366, 1024]]) {
                const size = width + 'x' + height;
                const page = await openGame(context, '', { width, height });
                const { canvas, toolbar } = await gameArea(page);
                expect(Math.abs(canvas.width / canvas.height - 4 / 3) < 0.005, size + ': the game is not 4:3: ' + JSON.stringify(canvas));
                expect(canvas.left >= 0 && canvas.top >= 0 && canvas.left + canvas.width <= width && canvas.top + canvas.height <= height,
                    size + ': the game is not all in the window: ' + JSON.stringify(canvas));
                expect(canvas.width >= width - 2 * 44 - 4 || canvas.height >= height - 2 * 44 - 3,
                    size + ': the game does not fill the window: ' + JSON.stringify(canvas));
                expect(!overlaps(canvas, toolbar), size + ': the page\'s buttons cover the game: ' + JSON.stringify(toolbar));
                const picture = decodePng(await page.screenshot());
                expectEqual([picture.width, picture.height], [width, height], size + ': the screenshot size');
                for (const [x, y, colour, what] of [
                    [300, 1, [255, 255, 0], 'top frame'],
                    [32, 32, [255, 0, 0], 'top-left'],
                    [992, 32, [0, 255, 0], 'top-right'],
                    [32, 736, [0, 0, 255], 'bottom-left'],
                    [992, 736, [255, 255, 255], 'bottom-right'],
                    [1022, 300, [255, 255, 0], 'right frame'],
                    [512, 384, [0x20, 0x30, 0x40], 'middle'],
                ]) {
                    const { px, py } = pointerAt(canvas, x, y);
                    const seen = picture.pixel(px, py);
                    expect(near(seen, colour), size + ': the ' + what + ' at ' + px + ',' + py + ' shows ' + seen + ', not ' + colour);
                }
                // Beside the game area the page's background shows, not the picture.
                if (canvas.left >= 2) {
                    const seen = picture.pixel(Math.floor(canvas.left) - 2, Math.round(canvas.top + 32 * canvas.height / 768));
                    expect(!near(seen, [255, 0, 0]), size + ': the picture spills left of its area');
                }
                const scrolls = await page.evaluate(
                    'document.documentElement.scrollWidth > innerWidth || document.documentElement.scrollHeight > innerHeight'
                );
                expect(!scrolls, size + ': the page scrolls');
                const pixelated = await page.evaluate("getComputedStyle(document.getElementById('canvas')).imageRendering");
                expect(pixelated === 'pixelated' || pixelated === 'crisp-edges', 'the canvas is smoothed: ' + pixelated);
            }
        },
    },
    {
        name: 'a mouse click lands on the game pixel under the pointer, through the scaling',
        async run(context) {
            for (const [width, height] of [[1600, 900], [700, 700], [2048, 1600]]) {
                const page = await openGame(context, '', { width, height });
                const { canvas } = await gameArea(page);
                for (const [x, y, button, number] of [[512, 384, 'left', 0], [100, 700, 'right', 2], [1023, 0, 'left', 0]]) {
                    const { px, py, game } = pointerAt(canvas, x, y);
                    await page.click(px, py, { button });
                    const line = 'press ' + number + ' at ' + game;
                    await page.waitForConsole((e) => e.text === line, { what: width + 'x' + height + ': "' + line + '"' });
                }
                // Where one CSS pixel is one game pixel or two, the pixel under the pointer is exact.
                if (canvas.width === 1024 || canvas.width === 2048) {
                    const presses = page.consoleLines('log').filter((l) => l.startsWith('press '));
                    expectEqual(presses, ['press 0 at 512,384', 'press 2 at 100,700', 'press 0 at 1023,0'], 'the presses');
                }
            }
        },
    },
    {
        name: 'a tap is one left click and a long press one right click, where the finger is',
        async run(context) {
            const page = await openGame(context, '', { width: 1280, height: 720 });
            await page.touchscreen();
            const { canvas } = await gameArea(page);
            const tap = pointerAt(canvas, 300, 200);
            await page.touch(tap.px, tap.py, { holdMs: 50 });
            await page.waitForConsole((e) => e.text === 'press 0 at ' + tap.game, { what: 'the tap as a left click' });
            const hold = pointerAt(canvas, 600, 500);
            await page.touch(hold.px, hold.py, { holdMs: 900 });
            await page.waitForConsole((e) => e.text === 'press 2 at ' + hold.game, { what: 'the long press as a right click' });
            await sleep(300);
            const presses = page.consoleLines('log').filter((line) => line.startsWith('press '));
            expectEqual(presses, ['press 0 at ' + tap.game, 'press 2 at ' + hold.game], 'the clicks the touches made');
            expect(!logged(page, 'touch reached the program'), 'the program got the touches as well');
        },
    },
    {
        name: 'keys reach the game while the canvas has focus, and not while the page has it',
        async run(context) {
            const page = await openGame(context, '');
            await page.key('a');
            await page.waitForConsole((e) => e.text === 'key a', { what: 'a key with the canvas focused' });
            await page.evaluate("document.getElementById('menu-button').focus()");
            await page.key('b');
            // A click on the game gives it the keys back.
            await page.click(512, 384);
            await page.key('c');
            await page.waitForConsole((e) => e.text === 'key c', { what: 'a key after clicking the game' });
            expect(!logged(page, 'key b'), 'the game heard a key meant for the page');
        },
    },
    {
        name: 'a trap, an abort or an uncaught exception shows a report to copy and keeps it',
        async run(context) {
            for (const [end, said] of [['trap', 'unreachable'], ['abort', 'abort'], ['throw', 'stand-in exception']]) {
                const page = await openGame(context, '?args=' + encodeURIComponent('-end=' + end));
                await page.waitFor("zubbosPage.state === 'crashed'", { what: end + ': the crash box' });
                const report = await page.evaluate('zubbosPage.crashReport');
                expect(report.includes(said), end + ': the report does not say "' + said + '":\n' + report);
                expect(report.includes('Browser: '), end + ': the report does not name the browser');
                expect(!(await page.evaluate("document.getElementById('crash').hidden")), end + ': the crash box is hidden');
                expect((await page.evaluate("document.getElementById('crash-text').textContent")) === report,
                    end + ': the box does not show the report');
                await page.waitFor('zubbosPage.flushes >= 1', { what: end + ': the report flushed' });
                const kept = await page.evaluate(
                    'Module.FS.readFile(' + JSON.stringify(DATA_FOLDER + '/crash.txt') + ', {encoding: "utf8"})');
                expect(kept.includes(said), end + ': crash.txt does not hold the report');
                const copy = await page.evaluate("(() => { const r = document.getElementById('crash-copy').getBoundingClientRect(); return [r.x + r.width / 2, r.y + r.height / 2]; })()");
                await page.click(copy[0], copy[1]);
                await page.waitFor("document.getElementById('crash-copied').textContent !== ''", { what: end + ': the copy answered' });
                expectEqual(page.dialogs, [], end + ': browser dialogs');
            }
        },
    },
    {
        name: 'the end of the program is said in the page, with its exit status',
        async run(context) {
            for (const [status, said] of [['0', 'The game has ended.'], ['3', 'exit status 3']]) {
                const page = await openGame(context, '?args=' + encodeURIComponent('-end=' + status));
                await page.waitFor("zubbosPage.state === 'ended'", { what: 'exit ' + status + ' to be shown' });
                const message = await page.evaluate('zubbosPage.message');
                expect(message.includes(said), 'exit ' + status + ': "' + message + '" does not say "' + said + '"');
            }
        },
    },
    {
        name: 'a recording is downloaded from the menu, and one picked from disk is played',
        async run(context) {
            const page = await openGame(context, '?files=run.dmo');
            const downloads = fs.mkdtempSync(path.join(os.tmpdir(), 'zubbos-downloads-'));
            try {
                await context.browser.connection.send('Browser.setDownloadBehavior', {
                    behavior: 'allow', downloadPath: downloads, browserContextId: page.browserContextId,
                });
                const centre = (selector) => page.evaluate('(() => { const r = document.querySelector(' +
                    JSON.stringify(selector) + ').getBoundingClientRect(); return [r.x + r.width / 2, r.y + r.height / 2]; })()');
                await page.click(...(await centre('#menu-button')));
                await page.waitFor("!document.getElementById('menu').hidden", { what: 'the menu to open' });
                const entries = await page.evaluate("[...document.querySelectorAll('#menu-files button')].map(b => b.textContent)");
                expectEqual(entries, ['run.dmo'], 'the files offered');
                await page.click(...(await centre('#menu-files button')));
                const saved = path.join(downloads, 'run.dmo');
                for (let waited = 0; !fs.existsSync(saved) && waited < 10000; waited += 100) await sleep(100);
                expectEqual(fs.existsSync(saved) && fs.readFileSync(saved, 'utf8'), STANDIN_DEMO, 'the downloaded file');

                const picked = path.join(downloads, 'my run.dmo');
                fs.writeFileSync(picked, 'picked from disk\n');
                const { root } = await page.send('DOM.getDocument', {});
                const { nodeId } = await page.send('DOM.querySelector', { nodeId: root.nodeId, selector: '#menu-file' });
                page.console.length = 0;
                await page.send('DOM.setFileInputFiles', { nodeId, files: [picked] });
                await page.waitForConsole((e) => e.text === 'file my_run.dmo: picked from disk', { what: 'the picked file played' });
                expect(logged(page, 'argument 2: -play'), 'the picked file was not started with -play');
            } finally {
                fs.rmSync(downloads, { recursive: true, force: true });
            }
        },
    },
    {
        name: 'the full-screen button and the program switch the browser full screen, the game whole in it',
        async run(context) {
            const page = await openGame(context, '', { width: 1280, height: 720 });
            const button = await page.evaluate("(() => { const r = document.getElementById('fullscreen-button').getBoundingClientRect(); return [r.x + r.width / 2, r.y + r.height / 2]; })()");
            await page.click(button[0], button[1]);
            await page.waitFor('Module.zubbosIsFullscreen()', { what: 'full screen after the button' });
            const { canvas } = await gameArea(page);
            expectEqual([canvas.width, canvas.height], [960, 720], 'the game in full screen');
            expectEqual(await page.evaluate("getComputedStyle(document.getElementById('toolbar')).display"), 'none',
                "the page's buttons in full screen");
            // The game's own switch leaves it, as its SCREEN button does.
            await page.evaluate('Module.zubbosSetFullscreen(false)');
            await page.waitFor('!document.fullscreenElement', { what: 'full screen left through the program' });
            const after = await gameArea(page);
            expect(!overlaps(after.canvas, after.toolbar), "the page's buttons cover the game after full screen");
        },
    },
    {
        name: 'a server without the isolation headers gets a message naming them',
        async run(context) {
            const site = new URL(context.url);
            const plain = await plainServer(path.join(module.exports.buildDir, 'site'));
            try {
                const page = await context.newPage();
                await page.goto(plain.url + 'index.html');
                await page.waitFor("zubbosPage.state === 'unsupported'", { what: 'the missing shared memory said' });
                const message = await page.evaluate('zubbosPage.message');
                expect(message.includes('Cross-Origin-Embedder-Policy: require-corp') && message.includes('Cross-Origin-Opener-Policy: same-origin'),
                    'the message does not name the headers: ' + message);
                expect(plain.url !== site.href, 'the plain server is the isolating one');
            } finally {
                plain.stop();
            }
        },
    },
];

// A server that sends no cross-origin isolation headers: Python's own, on a free port.
function plainServer(directory) {
    const server = spawn('python3', ['-u', '-m', 'http.server', '--bind', '127.0.0.1', '--directory', directory, '0'], {
        stdio: ['ignore', 'pipe', 'ignore'],
    });
    return new Promise((resolve, reject) => {
        let said = '';
        server.stdout.on('data', (chunk) => {
            said += chunk;
            const found = /port (\d+)/.exec(said);
            if (found) resolve({ url: 'http://127.0.0.1:' + found[1] + '/', stop: () => server.kill('SIGTERM') });
        });
        server.on('exit', (code) => reject(new Error('python3 -m http.server ended with ' + code)));
    });
}

async function main() {
    const buildDir = fs.mkdtempSync(path.join(os.tmpdir(), 'zubbos-page-test-'));
    module.exports.buildDir = buildDir;
    try {
        buildStandInSite(buildDir);
        return await runCases(cases, { buildDir, filter: process.argv[2] });
    } finally {
        fs.rmSync(buildDir, { recursive: true, force: true });
    }
}

module.exports = { buildDir: '' };
main().then(
    (passed) => process.exit(passed ? 0 : 1),
    (error) => {
        console.error(error.stack || error);
        process.exit(1);
    }
);
