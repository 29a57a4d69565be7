// The game's message boxes in its page, in headless Chromium: drawn in the canvas, never
// the browser's alert or confirm; modal (the game holds its updates while one waits), the
// page answering all along and keeping the saved files when left; closed by the Enter
// key, after which the game runs on.
//
//   node tests/web/box_test.js BUILD_DIR [CASE_REGEX]     # BUILD_DIR: scripts/build-web.sh's
'use strict';

const path = require('path');
const { sleep } = require('./cdp');
const { decodePng } = require('./png');
const { runCases, switchDeveloperKeysOn, expect } = require('./harness');

const Screen = { Title: 1 };

function lastTick(page) {
    const lines = page.consoleLines('log').filter((line) => line.startsWith('{"tick"'));
    return lines.length ? JSON.parse(lines[lines.length - 1]).tick : -1;
}

// The game area's pixels in a screenshot, sampled every 16 game pixels.
async function gameSamples(page) {
    const area = await page.evaluate(`(() => {
        const r = document.getElementById('canvas').getBoundingClientRect();
        return {left: r.left, top: r.top, width: r.width, height: r.height};
    })()`);
    const picture = decodePng(await page.screenshot());
    const samples = [];
    for (let gy = 8; gy < 768; gy += 16)
        for (let gx = 8; gx < 1024; gx += 16)
            samples.push(picture.pixel(Math.floor(area.left + (gx * area.width) / 1024),
                Math.floor(area.top + (gy * area.height) / 768)).join(','));
    return samples;
}

function differing(a, b) {
    return a.filter((colour, i) => colour !== b[i]).length;
}

const cases = [
    {
        name: 'a message box is drawn in the canvas, holds the game and answers Enter',
        async run(context) {
            const page = await context.newPage();
            await page.goto(context.url + 'index.html?args=' + encodeURIComponent('--state-log=/dev/stdout'));
            await page.waitForConsole((e) => e.text.includes('"screen":' + Screen.Title + ','), {
                what: 'the title screen', timeout: 120000,
            });
            await sleep(1500);
            const before = await gameSamples(page);
            await page.evaluate("document.getElementById('canvas').focus()");
            await switchDeveloperKeysOn(page);
            await page.key('F8');
            // The box's frame and text change a block in the middle of the game area.
            let shown = before;
            for (let tries = 0; tries < 100 && differing(shown, before) < 200; tries++) {
                await sleep(200);
                shown = await gameSamples(page);
            }
            expect(differing(shown, before) >= 200, 'no box came up in the canvas (' + differing(shown, before) + ' samples changed)');
            expect(page.dialogs.length === 0, 'a browser dialog opened: ' + JSON.stringify(page.dialogs));
            // While it waits the game holds its updates, and the page still answers.
            const heldAt = lastTick(page);
            await sleep(1500);
            expect(lastTick(page) === heldAt, 'the game ran on under the box: tick ' + heldAt + ' became ' + lastTick(page));
            expect((await page.evaluate('1 + 1')) === 2, 'the page does not answer while the box waits');
            // A tab closed now still keeps what the game saved: the page's own flush runs.
            const flushes = await page.evaluate('zubbosPage.flushes');
            await page.evaluate("window.dispatchEvent(new PageTransitionEvent('pagehide', {persisted: false}))");
            await page.waitFor('zubbosPage.flushes > ' + flushes, { what: 'the storage flushed on leaving the page with the box open' });
            await page.key('Enter');
            // Where the box was, the title shows again (allowing for what it animates).
            const underBox = before.map((colour, i) => i).filter((i) => shown[i] !== before[i]);
            const leftOver = (samples) => underBox.filter((i) => samples[i] !== before[i]).length;
            let after = shown;
            for (let tries = 0; tries < 100 && leftOver(after) * 10 > underBox.length; tries++) {
                await sleep(200);
                after = await gameSamples(page);
            }
            expect(leftOver(after) * 10 <= underBox.length, 'the box left ' + leftOver(after) + ' of ' + underBox.length + ' samples behind');
            await sleep(500);
            expect(lastTick(page) > heldAt, 'the game did not run on after the box');
            expect(page.dialogs.length === 0, 'a browser dialog opened: ' + JSON.stringify(page.dialogs));
        },
    },
];

async function main() {
    if (!process.argv[2]) throw new Error('usage: node box_test.js BUILD_DIR [CASE_REGEX]');
    return runCases(cases, { buildDir: path.resolve(process.argv[2]), filter: process.argv[3] });
}

main().then(
    (passed) => process.exit(passed ? 0 : 1),
    (error) => {
        console.error(error.stack || error);
        process.exit(1);
    }
);
