// What the browser build's test programs share: the site served by scripts/serve-web.sh,
// one headless Chromium for the run, a fresh browser context (its own storage) per case,
// and a plain report: "ok NAME" or "FAIL NAME" with the reason, exit status 1 on a failure.
'use strict';

const { spawn } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { Browser } = require('./cdp');

const SOURCE_DIR = path.resolve(__dirname, '..', '..');

// Serves BUILD_DIR/site on a free port of 127.0.0.1; resolves to {url, stop()}.
function serveSite(buildDir) {
    const server = spawn(path.join(SOURCE_DIR, 'scripts', 'serve-web.sh'), ['--port', '0', '--quiet', buildDir], {
        stdio: ['ignore', 'pipe', 'pipe'],
    });
    const stop = () => {
        if (server.exitCode === null && server.signalCode === null) server.kill('SIGTERM');
    };
    return new Promise((resolve, reject) => {
        let said = '';
        const timer = setTimeout(() => {
            stop();
            reject(new Error('serve-web.sh printed no address in 30 s: ' + said));
        }, 30000);
        const listen = (chunk) => {
            said += chunk;
            const found = / at (http:\/\/127\.0\.0\.1:\d+\/)/.exec(said);
            if (found) {
                clearTimeout(timer);
                resolve({ url: found[1], stop });
            }
        };
        server.stdout.on('data', listen);
        server.stderr.on('data', listen);
        server.on('exit', (code) => {
            clearTimeout(timer);
            reject(new Error('serve-web.sh ended with ' + code + ': ' + said));
        });
    });
}

// Runs each case {name, run(context)} in turn, where context is {browser, url, newPage}:
// newPage() opens a tab in a browser context of the case's own, so no case sees another's
// storage. `filter`, a regular expression as ctest -R takes, picks cases by name.
async function runCases(cases, { buildDir, filter }) {
    filter = filter ? new RegExp(filter) : null;
    const chosen = cases.filter((c) => !filter || filter.test(c.name));
    const server = await serveSite(buildDir);
    const browser = await Browser.launch();
    let failures = 0;
    try {
        for (const testCase of chosen) {
            const { browserContextId } = await browser.connection.send('Target.createBrowserContext');
            const pages = [];
            const context = {
                browser,
                url: server.url,
                newPage: async (options) => {
                    const page = await browser.newPage({ ...options, browserContextId });
                    pages.push(page);
                    return page;
                },
            };
            const started = Date.now();
            try {
                await testCase.run(context);
                console.log('ok ' + testCase.name + ' (' + (Date.now() - started) + ' ms)');
            } catch (error) {
                failures += 1;
                console.log('FAIL ' + testCase.name + ': ' + (error.stack || error));
            }
            await browser.connection.send('Target.disposeBrowserContext', { browserContextId }).catch(() => {});
        }
    } finally {
        await browser.close();
        server.stop();
    }
    console.log(chosen.length - failures + ' of ' + chosen.length + ' passed');
    return failures === 0;
}

// Runs the cases on BUILD_DIR's site served from a scratch folder: links to the site's
// files, with copies of `files` (host paths) beside them, where a page's `files=` finds
// them; the build's own folder is never written. The folder goes when the run ends.
async function runCasesWithFiles(cases, { buildDir, filter, files }) {
    const built = path.resolve(buildDir, 'site');
    if (!fs.existsSync(path.join(built, 'index.html'))) throw new Error('no site in ' + built + ': run scripts/build-web.sh first');
    const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'zubbos-web-test-'));
    try {
        const site = path.join(scratch, 'site');
        fs.mkdirSync(site);
        for (const name of fs.readdirSync(built)) fs.symlinkSync(path.join(built, name), path.join(site, name));
        for (const file of files) fs.copyFileSync(file, path.join(site, path.basename(file)));
        return await runCases(cases, { buildDir: scratch, filter });
    } finally {
        fs.rmSync(scratch, { recursive: true, force: true });
    }
}

// The canvas's place and size in the window, in CSS pixels.
function canvasBox(page) {
    return page.evaluate(`(() => {
        const r = document.getElementById('canvas').getBoundingClientRect();
        return {left: r.left, top: r.top, width: r.width, height: r.height};
    })()`);
}

// The window's pixel showing game pixel (x, y), and the game pixel a pointer there gets:
// the offset from the canvas's corner in whole CSS pixels, scaled to the game's size.
function pointerAt(canvas, x, y) {
    const px = Math.min(Math.round(canvas.left + (x + 0.5) * (canvas.width / 1024)), canvas.left + canvas.width - 1);
    const py = Math.min(Math.round(canvas.top + (y + 0.5) * (canvas.height / 768)), canvas.top + canvas.height - 1);
    const gx = Math.trunc((Math.trunc(px - canvas.left) * 1024) / canvas.width);
    const gy = Math.trunc((Math.trunc(py - canvas.top) * 768) / canvas.height);
    return { px, py, game: gx + ',' + gy };
}

// CDP's modifier bits.
const Alt = 1;
const Ctrl = 2;

async function rawKey(page, type, key, code, keyCode, modifiers) {
    await page.send('Input.dispatchKeyEvent', {
        type, key, code, windowsVirtualKeyCode: keyCode, nativeVirtualKeyCode: keyCode, modifiers,
    });
}

// Ctrl+Alt+D as a player types it: both modifiers held down while D goes down and up. It
// switches the game's developer keys (F8's message box among them) on.
async function switchDeveloperKeysOn(page) {
    await rawKey(page, 'rawKeyDown', 'Control', 'ControlLeft', 17, Ctrl);
    await rawKey(page, 'rawKeyDown', 'Alt', 'AltLeft', 18, Ctrl | Alt);
    await rawKey(page, 'rawKeyDown', 'd', 'KeyD', 68, Ctrl | Alt);
    await rawKey(page, 'keyUp', 'd', 'KeyD', 68, Ctrl | Alt);
    await rawKey(page, 'keyUp', 'Alt', 'AltLeft', 18, Ctrl);
    await rawKey(page, 'keyUp', 'Control', 'ControlLeft', 17, 0);
}

function expect(condition, message) {
    if (!condition) throw new Error(message);
}

function expectEqual(actual, expected, what) {
    const a = JSON.stringify(actual);
    const e = JSON.stringify(expected);
    if (a !== e) throw new Error(what + ': expected ' + e + ', got ' + a);
}

module.exports = {
    SOURCE_DIR, serveSite, runCases, runCasesWithFiles, canvasBox, pointerAt, switchDeveloperKeysOn, expect, expectEqual,
};
