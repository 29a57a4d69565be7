// A small driver for headless Chromium over its DevTools protocol, for the browser
// build's tests: start the browser on a fresh profile, open a page, wait for a condition
// in it, read its console, send real mouse, touch and key input, and take screenshots.
// Nothing is left behind: close() ends the browser and removes its profile.
'use strict';

const { spawn } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');

let WebSocket;
try {
    WebSocket = require('ws');
} catch (error) {
    WebSocket = require('/usr/share/nodejs/ws'); // Debian's node-ws, off node's own search path
}

const BROWSER_FLAGS = [
    '--headless',
    '--no-sandbox',
    '--disable-gpu',
    '--enable-unsafe-swiftshader',
    '--disable-background-networking',
    '--disable-component-update',
    '--disable-sync',
    '--no-first-run',
    '--no-default-browser-check',
    '--disable-extensions',
    '--mute-audio',
    // A page started by a test plays sound only after a click or a key on it, as a player's
    // would. (Chromium's "user-gesture-required" holds Web Audio back in cross-origin frames
    // only: a page of its own starts its AudioContext running.)
    '--autoplay-policy=document-user-activation-required',
    '--remote-debugging-address=127.0.0.1',
    '--remote-debugging-port=0',
];

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

class Connection {
    constructor(socket) {
        this.socket = socket;
        this.nextId = 1;
        this.pending = new Map();
        this.listeners = new Map();
        socket.on('message', (text) => this.receive(JSON.parse(text)));
        socket.on('close', () => {
            for (const { reject, method } of this.pending.values())
                reject(new Error('the browser closed its connection during ' + method));
            this.pending.clear();
        });
    }

    receive(message) {
        if (message.id !== undefined) {
            const call = this.pending.get(message.id);
            if (!call) return;
            this.pending.delete(message.id);
            if (message.error) call.reject(new Error(call.method + ': ' + message.error.message));
            else call.resolve(message.result);
            return;
        }
        const key = (message.sessionId || '') + ' ' + message.method;
        for (const listener of this.listeners.get(key) || []) listener(message.params);
    }

    send(method, params = {}, sessionId) {
        const id = this.nextId++;
        const message = { id, method, params };
        if (sessionId) message.sessionId = sessionId;
        return new Promise((resolve, reject) => {
            this.pending.set(id, { resolve, reject, method });
            this.socket.send(JSON.stringify(message));
        });
    }

    on(method, listener, sessionId) {
        const key = (sessionId || '') + ' ' + method;
        if (!this.listeners.has(key)) this.listeners.set(key, []);
        this.listeners.get(key).push(listener);
    }
}

class Page {
    constructor(connection, sessionId) {
        this.connection = connection;
        this.sessionId = sessionId;
        // Every console call and uncaught exception of the page, in order: {type, text}.
        this.console = [];
        this.dialogs = [];
        this.on('Runtime.consoleAPICalled', ({ type, args }) => {
            this.console.push({ type, text: args.map(remoteText).join(' ') });
        });
        this.on('Runtime.exceptionThrown', ({ exceptionDetails }) => {
            const thrown = exceptionDetails.exception;
            this.console.push({
                type: 'exception',
                text: thrown ? remoteText(thrown) : exceptionDetails.text,
            });
        });
        // A browser dialog (alert, confirm) would block the page; the game must draw its
        // own. It is answered at once and kept for the test to see.
        this.on('Page.javascriptDialogOpening', ({ type, message }) => {
            this.dialogs.push({ type, message });
            this.send('Page.handleJavaScriptDialog', { accept: true }).catch(() => {});
        });
    }

    send(method, params) {
        return this.connection.send(method, params, this.sessionId);
    }

    on(method, listener) {
        this.connection.on(method, listener, this.sessionId);
    }

    async enable() {
        await Promise.all([
            this.send('Page.enable'),
            this.send('Runtime.enable'),
        ]);
    }

    once(method) {
        return new Promise((resolve) => {
            let done = false;
            this.on(method, (params) => {
                if (!done) {
                    done = true;
                    resolve(params);
                }
            });
        });
    }

    async goto(url) {
        const loaded = this.once('Page.loadEventFired');
        const { errorText } = await this.send('Page.navigate', { url });
        if (errorText) throw new Error('could not open ' + url + ': ' + errorText);
        await loaded;
    }

    async reload() {
        const loaded = this.once('Page.loadEventFired');
        await this.send('Page.reload', { ignoreCache: true });
        await loaded;
    }

    // The value of a JavaScript expression in the page (promises awaited); a thrown
    // exception becomes this call's error.
    async evaluate(expression) {
        const { result, exceptionDetails } = await this.send('Runtime.evaluate', {
            expression,
            returnByValue: true,
            awaitPromise: true,
            userGesture: false,
        });
        if (exceptionDetails) {
            const thrown = exceptionDetails.exception;
            throw new Error('in the page: ' + (thrown ? remoteText(thrown) : exceptionDetails.text));
        }
        return result.value;
    }

    // Waits until the expression is truthy and returns its value; on timeout the error
    // names the expression, its last value and the end of the console.
    async waitFor(expression, { timeout = 30000, interval = 50, what } = {}) {
        const end = Date.now() + timeout;
        let last;
        for (;;) {
            try {
                last = await this.evaluate(expression);
                if (last) return last;
            } catch (error) {
                last = error.message;
            }
            if (Date.now() > end) {
                throw new Error(
                    'waited ' + timeout + ' ms for ' + (what || expression) + ' (last: ' +
                        JSON.stringify(last) + ')\nconsole:\n' + this.consoleTail(15)
                );
            }
            await sleep(interval);
        }
    }

    // Waits until the console has a line the test is looking for and returns it.
    async waitForConsole(match, { timeout = 30000, what } = {}) {
        const end = Date.now() + timeout;
        for (;;) {
            const line = this.console.find((entry) => match(entry));
            if (line) return line;
            if (Date.now() > end)
                throw new Error('waited ' + timeout + ' ms for ' + (what || 'a console line') +
                    '\nconsole:\n' + this.consoleTail(15));
            await sleep(50);
        }
    }

    consoleLines(type = 'log') {
        return this.console.filter((entry) => entry.type === type).map((entry) => entry.text);
    }

    consoleTail(count) {
        return this.console.slice(-count).map((e) => '  [' + e.type + '] ' + e.text).join('\n');
    }

    // The window's size in CSS pixels (one device pixel each).
    async setViewport(width, height) {
        await this.send('Emulation.setDeviceMetricsOverride', {
            width,
            height,
            deviceScaleFactor: 1,
            mobile: false,
        });
    }

    // The page as a PNG (a Buffer).
    async screenshot() {
        const { data } = await this.send('Page.captureScreenshot', { format: 'png' });
        return Buffer.from(data, 'base64');
    }

    async mouseMove(x, y) {
        await this.send('Input.dispatchMouseEvent', { type: 'mouseMoved', x, y, button: 'none' });
    }

    // A real press and release at (x, y) in CSS pixels of the window, as the browser
    // would get them from a mouse.
    async click(x, y, { button = 'left', holdMs = 30 } = {}) {
        const buttons = { left: 1, right: 2, middle: 4 }[button];
        await this.mouseMove(x, y);
        await this.send('Input.dispatchMouseEvent', { type: 'mousePressed', x, y, button, buttons, clickCount: 1 });
        await sleep(holdMs);
        await this.send('Input.dispatchMouseEvent', { type: 'mouseReleased', x, y, button, buttons: 0, clickCount: 1 });
    }

    async touchscreen() {
        await this.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 1 });
    }

    // A finger put down at (x, y) for holdMs and lifted: a short hold is a tap.
    async touch(x, y, { holdMs = 60 } = {}) {
        await this.send('Input.dispatchTouchEvent', {
            type: 'touchStart',
            touchPoints: [{ x, y, id: 1, radiusX: 2, radiusY: 2, force: 1 }],
        });
        await sleep(holdMs);
        await this.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
    }

    // Hides the page the way a player does, by switching to another tab of the browser
    // (the page loses focus too), or shows it again by switching back.
    async hide() {
        const { targetId } = await this.connection.send('Target.createTarget', {
            url: 'about:blank',
            ...(this.browserContextId ? { browserContextId: this.browserContextId } : {}),
        });
        this.otherTab = targetId;
        await this.connection.send('Target.activateTarget', { targetId });
        await this.waitFor("document.visibilityState === 'hidden'", { what: 'the page hidden behind another tab' });
    }

    async show() {
        await this.connection.send('Target.activateTarget', { targetId: this.targetId });
        await this.waitFor("document.visibilityState === 'visible'", { what: 'the page shown again' });
        if (this.otherTab) await this.connection.send('Target.closeTarget', { targetId: this.otherTab });
        this.otherTab = null;
    }

    // A key pressed and released, as from a keyboard: `key` as the DOM names it ("a",
    // "Enter", "F3"), with the code and virtual key code it has on a US keyboard.
    async key(key, { modifiers = 0 } = {}) {
        const { code, keyCode, text } = keyFacts(key);
        const base = { key, code, windowsVirtualKeyCode: keyCode, nativeVirtualKeyCode: keyCode, modifiers };
        await this.send('Input.dispatchKeyEvent', { type: text ? 'keyDown' : 'rawKeyDown', text, ...base });
        await this.send('Input.dispatchKeyEvent', { type: 'keyUp', ...base });
    }
}

function keyFacts(key) {
    const named = {
        Enter: ['Enter', 13, '\r'],
        Escape: ['Escape', 27, ''],
        Tab: ['Tab', 9, ''],
        Backspace: ['Backspace', 8, ''],
        ' ': ['Space', 32, ' '],
    };
    if (named[key]) {
        const [code, keyCode, text] = named[key];
        return { code, keyCode, text };
    }
    if (/^F([1-9]|1[0-2])$/.test(key)) return { code: key, keyCode: 111 + Number(key.slice(1)), text: '' };
    if (/^[a-zA-Z]$/.test(key))
        return { code: 'Key' + key.toUpperCase(), keyCode: key.toUpperCase().charCodeAt(0), text: key };
    if (/^[0-9]$/.test(key)) return { code: 'Digit' + key, keyCode: key.charCodeAt(0), text: key };
    const punctuation = { '+': ['Equal', 187], '=': ['Equal', 187], '-': ['Minus', 189] };
    if (punctuation[key]) return { code: punctuation[key][0], keyCode: punctuation[key][1], text: key };
    throw new Error('the driver does not know the key ' + JSON.stringify(key));
}

// What a console argument or exception shows as text.
function remoteText(object) {
    if (object.value !== undefined) return typeof object.value === 'string' ? object.value : JSON.stringify(object.value);
    if (object.unserializableValue !== undefined) return object.unserializableValue;
    return object.description || object.type;
}

class Browser {
    // Starts headless Chromium on a fresh profile, its DevTools endpoint on 127.0.0.1.
    static async launch({ executable = process.env.CHROMIUM || 'chromium', timeout = 60000, extraFlags = [] } = {}) {
        const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'zubbos-chromium-'));
        const child = spawn(executable, [...BROWSER_FLAGS, ...extraFlags, '--user-data-dir=' + profile, 'about:blank'], {
            stdio: ['ignore', 'ignore', 'pipe'],
        });
        const browser = new Browser(child, profile);
        try {
            const endpoint = await new Promise((resolve, reject) => {
                let seen = '';
                const timer = setTimeout(() => reject(new Error('chromium did not open its DevTools port in ' +
                    timeout + ' ms:\n' + seen.slice(-2000))), timeout);
                child.on('error', (error) => {
                    clearTimeout(timer);
                    reject(new Error('could not start ' + executable + ': ' + error.message));
                });
                child.on('exit', (code, signal) => {
                    clearTimeout(timer);
                    reject(new Error('chromium ended (' + (signal || code) + ') before it was ready:\n' + seen.slice(-2000)));
                });
                child.stderr.on('data', (chunk) => {
                    seen += chunk;
                    const found = /DevTools listening on (ws:\/\/\S+)/.exec(seen);
                    if (found) {
                        clearTimeout(timer);
                        resolve(found[1]);
                    }
                });
            });
            const socket = new WebSocket(endpoint, { perMessageDeflate: false, maxPayload: 512 * 1024 * 1024 });
            await new Promise((resolve, reject) => {
                socket.once('open', resolve);
                socket.once('error', reject);
            });
            browser.connection = new Connection(socket);
            return browser;
        } catch (error) {
            await browser.close();
            throw error;
        }
    }

    constructor(child, profile) {
        this.child = child;
        this.profile = profile;
        this.connection = null;
    }

    // A new tab, attached and with its page and runtime events on.
    // browserContextId: one from Target.createBrowserContext, for storage of its own.
    async newPage({ width = 1024, height = 768, browserContextId } = {}) {
        const { targetId } = await this.connection.send('Target.createTarget', {
            url: 'about:blank',
            ...(browserContextId ? { browserContextId } : {}),
        });
        const { sessionId } = await this.connection.send('Target.attachToTarget', { targetId, flatten: true });
        const page = new Page(this.connection, sessionId);
        page.targetId = targetId;
        page.browserContextId = browserContextId;
        await page.enable();
        await page.setViewport(width, height);
        return page;
    }

    async closePage(page) {
        await this.connection.send('Target.closeTarget', { targetId: page.targetId });
    }

    async close() {
        if (this.connection) {
            await Promise.race([this.connection.send('Browser.close').catch(() => {}), sleep(3000)]);
            this.connection.socket.terminate();
        }
        if (this.child.exitCode === null && this.child.signalCode === null) {
            const exited = new Promise((resolve) => this.child.once('exit', resolve));
            this.child.kill('SIGTERM');
            await Promise.race([exited, sleep(5000)]);
            if (this.child.exitCode === null && this.child.signalCode === null) this.child.kill('SIGKILL');
        }
        // Chromium's helper processes outlive its main one by a moment and may still be
        // writing into the profile: a folder that fills again as it is emptied is retried.
        fs.rmSync(this.profile, { recursive: true, force: true, maxRetries: 10, retryDelay: 200 });
    }
}

module.exports = { Browser, Page, sleep };
