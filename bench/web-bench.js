// The browser build's figures, measured in headless Chromium over its DevTools protocol
// (tests/web/cdp.js), for bench/web-bench.sh, which builds what it needs and says how to
// run it:
//
//   node bench/web-bench.js frame WEB_BUILD NATIVE_PROGRAM [ROUNDS [PASSES]]
//     our frame's cost (bench/FrameCost.cpp) in the browser and natively, taking turns
//     PASSES times (default 2), and the browser's over the native one's
//   node bench/web-bench.js site WEB_BUILD [PLAY_SECONDS [LOADS]]
//     on the game's site: the download (gzip -9, as a server would send it), the first
//     picture's time from the page's load (LOADS fresh visits, default 3), and the updates
//     per second held in play (a kept demo played at its speed for PLAY_SECONDS, default 20)
//
// The sites are served from scratch folders of links to WEB_BUILD's files, so the build's
// own folders are never written.
'use strict';

const { spawnSync } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { Browser, sleep } = require('../tests/web/cdp');
const { serveSite } = require('../tests/web/harness');

const SOURCE_DIR = path.resolve(__dirname, '..');
const PLAY_DEMO = path.join(SOURCE_DIR, 'tests', 'game', 'demo', 'level1.dmo');
const SCREEN_PUBLISHER = 0;
const SCREEN_PLAY = 6;
const FRAME_RATIO_WANTED = 2;
const UPDATES_WANTED = 100;
const FIRST_PICTURE_WANTED_MS = 3000;
const DOWNLOAD_WANTED_BYTES = 9 * 1024 * 1024;
// The game draws for minutes, by then in the code of the browser's optimising compiler; on a
// loaded machine its first, quick compile of a function can run for many seconds before
// that code is ready, and would be timed instead.
const OPTIMISED_ONLY = ['--js-flags=--no-liftoff'];

// A folder whose site/ holds links to the given files (name -> path) and copies of others.
function scratchSite(links, copies = {}) {
    const scratch = fs.mkdtempSync(path.join(os.tmpdir(), 'zubbos-web-bench-'));
    const site = path.join(scratch, 'site');
    fs.mkdirSync(site);
    for (const [name, target] of Object.entries(links)) fs.symlinkSync(path.resolve(target), path.join(site, name));
    for (const [name, source] of Object.entries(copies)) fs.copyFileSync(source, path.join(site, name));
    return scratch;
}

// Serves a scratch site and opens one headless browser; run(browser, url) does the rest.
async function withSite(scratch, run, extraFlags = []) {
    const server = await serveSite(scratch);
    let browser = null;
    try {
        browser = await Browser.launch({ extraFlags });
        return await run(browser, server.url);
    } finally {
        server.stop();
        // The browser's profile may still be written as it closes: no reason to lose the figures.
        if (browser) await browser.close().catch((error) => console.error('web-bench: closing the browser: ' + error.message));
        fs.rmSync(scratch, { recursive: true, force: true });
    }
}

// A tab in a browser context of its own: its own storage and cache, as a first visit.
async function freshPage(browser) {
    const { browserContextId } = await browser.connection.send('Target.createBrowserContext');
    const page = await browser.newPage({ browserContextId });
    page.dispose = () => browser.connection.send('Target.disposeBrowserContext', { browserContextId }).catch(() => {});
    return page;
}

// --- Our frame, in the browser and natively ---

// The "frame-cost:" figures of one run: {frame, kinds: {name: us}, kernels, exact}.
function parseFrameCost(lines) {
    const figures = { frame: NaN, kinds: {}, kernels: '', exact: false };
    for (const line of lines) {
        const text = line.replace(/^frame-cost: /, '');
        if (text === line) continue;
        let found;
        if ((found = /^frame ([\d.]+) us/.exec(text))) figures.frame = Number(found[1]);
        else if ((found = /^(\w+) ([\d.]+) us$/.exec(text))) figures.kinds[found[1]] = Number(found[2]);
        else if (text.startsWith('cpu:')) figures.kernels = text;
        else if (text.startsWith('output ')) figures.exact = text.includes('equals');
    }
    if (!(figures.frame > 0)) throw new Error('no frame figure in:\n' + lines.join('\n'));
    return figures;
}

function runNative(program, rounds) {
    const run = spawnSync(program, ['--rounds=' + rounds], { encoding: 'utf8' });
    if (run.error) throw new Error('could not run ' + program + ': ' + run.error.message);
    return { figures: parseFrameCost(run.stdout.split('\n')), status: run.status };
}

async function runWeb(browser, url, rounds) {
    const page = await freshPage(browser);
    try {
        await page.goto(url + 'index.html?args=' + encodeURIComponent('--rounds=' + rounds));
        const state = await page.waitFor("frameCost.state !== 'running' && frameCost.state", {
            what: 'the frame cost to be measured',
            timeout: 600000,
            interval: 500,
        });
        if (state !== 'ended') throw new Error('the browser build ' + state + ': ' + (await page.evaluate('frameCost.error')));
        const status = await page.evaluate('frameCost.status');
        return { figures: parseFrameCost(page.consoleLines('log')), status };
    } finally {
        await page.dispose();
    }
}

function describe(figures) {
    const kinds = Object.entries(figures.kinds).map(([name, us]) => name + ' ' + us.toFixed(1)).join(', ');
    return figures.frame.toFixed(1) + ' us (' + kinds + ')';
}

async function measureFrame(webBuild, nativeProgram, rounds, passes) {
    const built = path.join(webBuild, 'bench');
    const links = {};
    for (const name of ['zubbos-frame-cost.js', 'zubbos-frame-cost.wasm', 'zubbos-frame-cost.worker.js'])
        if (fs.existsSync(path.join(built, name))) links[name] = path.join(built, name);
    if (!links['zubbos-frame-cost.wasm']) throw new Error('no zubbos-frame-cost.wasm in ' + built);
    // The page is the site's index.html, as the server wants one.
    const scratch = scratchSite(links, { 'index.html': path.join(__dirname, 'web', 'frame-cost.html') });
    return withSite(scratch, async (browser, url) => {
        const best = { native: null, web: null };
        let exact = true;
        // Natively first, then in the browser, and again: a neighbour's burst of work on
        // this shared machine falls on both alike, and each side's best pass counts.
        for (let pass = 1; pass <= passes; ++pass) {
            for (const side of ['native', 'web']) {
                const run = side === 'native' ? runNative(nativeProgram, rounds) : await runWeb(browser, url, rounds);
                exact = exact && run.figures.exact && run.status === 0;
                console.log('pass ' + pass + ', ' + side.padEnd(6) + ': frame ' + describe(run.figures) +
                    (run.figures.exact ? '' : ', OUTPUT DIFFERS from the generic loop'));
                if (pass === 1) console.log('  ' + side + ' ' + run.figures.kernels);
                if (!best[side] || run.figures.frame < best[side].frame) best[side] = run.figures;
            }
        }
        const ratio = best.web.frame / best.native.frame;
        console.log('frame: browser ' + best.web.frame.toFixed(1) + ' us, native ' + best.native.frame.toFixed(1) +
            ' us: browser / native = ' + ratio.toFixed(2) + (ratio <= FRAME_RATIO_WANTED ? ' (within ' : ' (OVER ') +
            FRAME_RATIO_WANTED + 'x)');
        for (const kind of Object.keys(best.web.kinds))
            console.log('  ' + kind.padEnd(10) + ' browser / native = ' + (best.web.kinds[kind] / best.native.kinds[kind]).toFixed(2));
        return exact;
    }, OPTIMISED_ONLY);
}

// --- The game's site ---

function gzippedSize(file) {
    const run = spawnSync('gzip', ['-9', '-c', file], { maxBuffer: 1 << 30 });
    if (run.status !== 0) throw new Error('gzip failed on ' + file);
    return run.stdout.length;
}

function measureDownload(siteDir) {
    let total = 0;
    const parts = [];
    for (const name of fs.readdirSync(siteDir).sort()) {
        if (!/\.(wasm|js|data)$/.test(name)) continue;
        const file = path.join(siteDir, name);
        const size = gzippedSize(file);
        total += size;
        parts.push(name + ' ' + mib(size) + ' (' + mib(fs.statSync(file).size) + ' plain)');
    }
    console.log('download (gzip -9): ' + mib(total) + ' MiB' + (total <= DOWNLOAD_WANTED_BYTES ? ' (at most ' : ' (OVER ') +
        DOWNLOAD_WANTED_BYTES / 1048576 + ' MiB): ' + parts.join(', '));
}

function mib(bytes) {
    return (bytes / 1048576).toFixed(2);
}

// Run in the page before its own scripts: the state log's lines are kept (time, tick,
// screen) instead of going to the console, where sending thousands of long lines over the
// DevTools connection would slow the page being measured; and the first frame the canvas
// shows with a picture on it (several colours over its area) is timed, whether WebGL or a
// 2-D context draws it. Times are the page's (performance.now(): from the navigation).
const PAGE_PROBE = `(() => {
    const probe = window.zubbosBench = { states: [], firstPicture: null, otherLines: [] };
    const log = console.log.bind(console);
    const stateLine = /^\\{"tick":(\\d+),"screen":(\\d+),/;
    console.log = (...args) => {
        const found = typeof args[0] === 'string' && stateLine.exec(args[0]);
        if (!found) return log(...args);
        probe.states.push([performance.now(), Number(found[1]), Number(found[2])]);
    };
    // A picture: at least 4 colours among 48 points spread over the canvas.
    const isPicture = (colourAt) => {
        const colours = new Set();
        for (let y = 40; y < 768; y += 128)
            for (let x = 40; x < 1024; x += 128) colours.add(colourAt(x, y));
        return colours.size >= 4;
    };
    const watchGl = (prototype) => {
        if (!prototype) return;
        for (const name of ['drawArrays', 'drawElements']) {
            const original = prototype[name];
            prototype[name] = function (...args) {
                const result = original.apply(this, args);
                if (probe.firstPicture === null && this.canvas.id === 'canvas') {
                    const pixel = new Uint8Array(4);
                    const height = this.drawingBufferHeight;
                    if (isPicture((x, y) => {
                        this.readPixels(x, height - 1 - y, 1, 1, this.RGBA, this.UNSIGNED_BYTE, pixel);
                        return pixel.join(',');
                    })) probe.firstPicture = performance.now();
                }
                return result;
            };
        }
    };
    watchGl(window.WebGLRenderingContext && WebGLRenderingContext.prototype);
    watchGl(window.WebGL2RenderingContext && WebGL2RenderingContext.prototype);
    const putImageData = CanvasRenderingContext2D.prototype.putImageData;
    CanvasRenderingContext2D.prototype.putImageData = function (image, ...rest) {
        putImageData.call(this, image, ...rest);
        if (probe.firstPicture === null && this.canvas.id === 'canvas' && image.width === 1024 &&
            isPicture((x, y) => image.data.slice((y * 1024 + x) * 4, (y * 1024 + x) * 4 + 3).join(',')))
            probe.firstPicture = performance.now();
    };
})();`;

async function openGame(browser, url, args, files = []) {
    const page = await freshPage(browser);
    await page.send('Page.addScriptToEvaluateOnNewDocument', { source: PAGE_PROBE });
    await page.goto(url + 'index.html?args=' + encodeURIComponent(args) + (files.length ? '&files=' + files.join(',') : ''));
    return page;
}

async function measureFirstPicture(browser, url, loads) {
    const times = [];
    for (let load = 1; load <= loads; ++load) {
        const page = await openGame(browser, url, '--state-log=/dev/stdout');
        try {
            const shown = await page.waitFor('zubbosBench.firstPicture', { what: 'the first picture', timeout: 120000, interval: 100 });
            const facts = await page.evaluate(`(() => {
                const states = zubbosBench.states;
                const navigation = performance.getEntriesByType('navigation')[0];
                return { firstUpdate: states.length ? states[0][0] : null, screen: states.length ? states[0][2] : null,
                         loaded: navigation ? navigation.loadEventEnd : null };
            })()`);
            if (facts.screen !== null && facts.screen !== SCREEN_PUBLISHER)
                throw new Error('the first update was on screen ' + facts.screen + ', not the publisher splash');
            times.push(shown);
            console.log('load ' + load + ': first picture at ' + shown.toFixed(0) + ' ms (page loaded at ' +
                (facts.loaded || 0).toFixed(0) + ' ms, first update at ' + (facts.firstUpdate || 0).toFixed(0) + ' ms)');
        } finally {
            await page.dispose();
        }
    }
    const median = times.slice().sort((a, b) => a - b)[Math.floor(times.length / 2)];
    console.log('first picture: ' + median.toFixed(0) + ' ms from the page\'s navigation (median of ' + loads + ' fresh visits)' +
        (median <= FIRST_PICTURE_WANTED_MS ? ' (within ' : ' (OVER ') + FIRST_PICTURE_WANTED_MS / 1000 + ' s)');
}

async function measurePlay(browser, url, seconds) {
    const page = await openGame(browser, url, '-play -demofile=level1.dmo --state-log=/dev/stdout', ['level1.dmo']);
    try {
        await page.waitFor(`zubbosBench.states.some((s) => s[2] === ${SCREEN_PLAY})`, {
            what: 'the demo to reach play', timeout: 180000, interval: 250,
        });
        // A second into play the level is set out; then the updates are counted.
        await sleep(1000 + seconds * 1000);
        const states = await page.evaluate(`zubbosBench.states.filter((s) => s[2] === ${SCREEN_PLAY})`);
        const state = await page.evaluate('zubbosPage.state');
        if (state !== 'running') throw new Error('the game ' + state + ' during play');
        const start = states.findIndex((s) => s[0] >= states[0][0] + 1000);
        const window = states.slice(start);
        if (window.length < 2) throw new Error('too few updates in play: ' + states.length);
        const spanMs = window[window.length - 1][0] - window[0][0];
        const rate = ((window.length - 1) * 1000) / spanMs;
        // The slowest whole second of the window.
        let slowest = Infinity;
        for (let from = 0, to = 0; from < window.length; ++from) {
            while (to < window.length && window[to][0] < window[from][0] + 1000) ++to;
            if (to === window.length) break;
            slowest = Math.min(slowest, to - from);
        }
        console.log('updates in play: ' + rate.toFixed(1) + '/s over ' + (spanMs / 1000).toFixed(1) + ' s of page time (ticks ' +
            window[0][1] + '-' + window[window.length - 1][1] + '; slowest second ' + slowest + ')' +
            (rate >= UPDATES_WANTED * 0.99 ? ' (holds ' : ' (UNDER ') + UPDATES_WANTED + '/s)');
    } finally {
        await page.dispose();
    }
}

async function measureSite(webBuild, seconds, loads) {
    const built = path.join(webBuild, 'site');
    if (!fs.existsSync(path.join(built, 'index.html'))) throw new Error('no site in ' + built);
    const links = {};
    for (const name of fs.readdirSync(built)) links[name] = path.join(built, name);
    // Each figure says whether it meets what is wanted; a figure that does not is no
    // failure of the run.
    measureDownload(built);
    const scratch = scratchSite(links, { 'level1.dmo': PLAY_DEMO });
    return withSite(scratch, async (browser, url) => {
        await measureFirstPicture(browser, url, loads);
        await measurePlay(browser, url, seconds);
        return true;
    });
}

async function main() {
    const [what, webBuild, ...rest] = process.argv.slice(2);
    if (what === 'frame' && webBuild && rest[0])
        return measureFrame(webBuild, path.resolve(rest[0]), Number(rest[1] || 300), Number(rest[2] || 2));
    if (what === 'site' && webBuild) return measureSite(webBuild, Number(rest[0] || 20), Number(rest[1] || 3));
    throw new Error('usage: node bench/web-bench.js frame WEB_BUILD NATIVE_PROGRAM [ROUNDS [PASSES]]\n' +
        '       node bench/web-bench.js site WEB_BUILD [PLAY_SECONDS [LOADS]]');
}

main().then(
    (good) => process.exit(good ? 0 : 1),
    (error) => {
        console.error(error.stack || error);
        process.exit(2);
    }
);
