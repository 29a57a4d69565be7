// The page around the browser build of the game: it checks what the browser offers,
// downloads the program with a loading bar, starts it with the command line and files the
// address asks for, keeps the per-user folders in IndexedDB, turns touches into clicks,
// and shows a crash or an early end in the page instead of freezing. What it agrees on
// with the program is written down in platform/web/README.md. The page names no program:
// index.html's <html> element does (data-program, data-product), so a game of one's own
// on the framework uses this script with a page of its own.
'use strict';

(function () {
    const HOME = '/home/web_user';
    const STORAGE_FOLDERS = [HOME + '/.config', HOME + '/.local/share'];
    const PROGRAM = document.documentElement.dataset.program;
    const PRODUCT = document.documentElement.dataset.product;
    // The application-data folder, where a relative -demofile= name is looked for.
    const DATA_FOLDER = HOME + '/.local/share/' + PRODUCT;
    // The game's picture, as index.html sizes the canvas (the game's own 1024x768 when it
    // does not), and its shape in the smallest whole numbers (4:3 for the game).
    const canvasSize = (name, otherwise) =>
        Number(document.getElementById('canvas').getAttribute(name)) || otherwise;
    const GAME_WIDTH = canvasSize('width', 1024);
    const GAME_HEIGHT = canvasSize('height', 768);
    const divisor = (a, b) => (b ? divisor(b, a % b) : a);
    const SHAPE_WIDTH = GAME_WIDTH / divisor(GAME_WIDTH, GAME_HEIGHT);
    const SHAPE_HEIGHT = GAME_HEIGHT / divisor(GAME_WIDTH, GAME_HEIGHT);
    // The page's buttons and their margin, in CSS pixels.
    const TOOLBAR_SIZE = 44;
    const LONG_PRESS_MS = 500;
    // A finger that wanders further than this (CSS pixels) is not tapping or holding.
    const TAP_SLOP = 12;
    const STDERR_LINES_KEPT = 40;

    const page = (window.zubbosPage = {
        state: 'loading',
        message: '',
        crashReport: '',
        bytesLoaded: 0,
        bytesTotal: 0,
        flushes: 0,
        storageReady: false,
        boxes: [],
    });

    const $ = (id) => document.getElementById(id);
    const canvas = $('canvas');
    const stderrTail = [];
    let programReport = '';
    // The program's box the message panel shows, until the player closes it.
    let boxShown = null;
    let fileSystem = null;

    // --- The address: ?args=<command line>&files=<names beside the page> ---

    // Splits a command line at spaces; "..." and '...' keep spaces inside one argument.
    function splitCommandLine(text) {
        const args = [];
        let current = '';
        let inArgument = false;
        let quote = '';
        for (const c of text) {
            if (quote) {
                if (c === quote) quote = '';
                else current += c;
            } else if (c === '"' || c === "'") {
                quote = c;
                inArgument = true;
            } else if (/\s/.test(c)) {
                if (inArgument) args.push(current);
                current = '';
                inArgument = false;
            } else {
                current += c;
                inArgument = true;
            }
        }
        if (quote) throw new Error('the command line has an unclosed ' + quote);
        if (inArgument) args.push(current);
        return args;
    }

    // A name of a file beside the page: no folders, nothing hidden, nothing odd.
    function checkedFileName(name) {
        if (!/^[A-Za-z0-9_][A-Za-z0-9_. -]*$/.test(name) || name.includes('..'))
            throw new Error('"' + name + '" is not a plain file name beside the page');
        return name;
    }

    function readAddress() {
        const query = new URLSearchParams(window.location.search);
        const args = splitCommandLine(query.get('args') || '');
        const files = (query.get('files') || '')
            .split(',')
            .map((name) => name.trim())
            .filter((name) => name !== '')
            .map(checkedFileName);
        return { args, files };
    }

    // --- What the browser must offer ---

    // The smallest module using a 128-bit SIMD instruction: the game's drawing is compiled
    // for WebAssembly SIMD and would not compile without it.
    const SIMD_PROBE = new Uint8Array([
        0, 97, 115, 109, 1, 0, 0, 0, 1, 5, 1, 96, 0, 1, 123, 3, 2, 1, 0, 10, 10, 1, 8, 0, 65, 0,
        253, 15, 253, 98, 11,
    ]);

    // The program shows its picture in a 2-D canvas: it draws it itself, and WebGL would only
    // add an upload and a draw to each frame (platform/web/README.md).
    function canDrawOnCanvas() {
        return Boolean(document.createElement('canvas').getContext('2d'));
    }

    // The reason the game cannot run here, or '' when it can.
    function missingFeature(needsSharedMemory) {
        if (typeof WebAssembly !== 'object' || typeof WebAssembly.instantiate !== 'function')
            return 'This browser cannot run WebAssembly, which the game is made of. Please use an up-to-date Chromium, Firefox or Safari.';
        if (!WebAssembly.validate(SIMD_PROBE))
            return "This browser's WebAssembly lacks the SIMD instructions the game draws with. Please update the browser.";
        if (needsSharedMemory && (typeof SharedArrayBuffer !== 'function' || !window.crossOriginIsolated))
            return 'This page gets no shared memory (SharedArrayBuffer), which the game needs for its threads. ' +
                'The server must send the headers "Cross-Origin-Opener-Policy: same-origin" and ' +
                '"Cross-Origin-Embedder-Policy: require-corp" (scripts/serve-web.sh does).';
        if (!canDrawOnCanvas())
            return 'This browser cannot draw on a canvas, so the game cannot show its picture.';
        return '';
    }

    // --- Messages in the page ---

    function showMessage(state, title, text, detail) {
        page.state = state;
        page.message = text;
        $('loading').hidden = true;
        $('message-title').textContent = title;
        $('message-text').textContent = text;
        $('message-detail').textContent = detail || '';
        $('message-detail').hidden = !detail;
        $('message').hidden = false;
    }

    // A message box the program has no picture to draw in (before its window, or after
    // it): the message panel shows it, with a Close button while the game runs on; when
    // the game then ends, the box stays, the exit status beneath it.
    function programBox(kind, title, text) {
        const box = { kind: String(kind), title: String(title), text: String(text) };
        page.boxes.push(box);
        boxShown = box;
        showMessage(page.state, box.title, box.text);
        $('message-close').hidden = page.state !== 'running';
    }

    function closeProgramBox() {
        boxShown = null;
        $('message').hidden = true;
        canvas.focus();
    }

    function megabytes(bytes) {
        return (bytes / (1024 * 1024)).toFixed(1) + ' MB';
    }

    function showProgress() {
        const { bytesLoaded, bytesTotal } = page;
        const known = bytesTotal > 0 && bytesLoaded <= bytesTotal;
        $('loading-fill').style.width = known ? (100 * bytesLoaded) / bytesTotal + '%' : '100%';
        $('loading-text').textContent = known
            ? 'Loading: ' + megabytes(bytesLoaded) + ' of ' + megabytes(bytesTotal)
            : 'Loading: ' + megabytes(bytesLoaded);
    }

    // --- Downloads with the bytes counted ---

    // Fetches every URL at once, counting the bytes into the loading bar; null for an
    // optional file the server does not have.
    async function fetchAll(requests) {
        const responses = await Promise.all(
            requests.map(async ({ url, optional }) => {
                const response = await fetch(url);
                if (!response.ok) {
                    if (optional && response.status === 404) return null;
                    throw new Error('could not load ' + url + ' (' + response.status + ' ' + response.statusText + ')');
                }
                return response;
            })
        );
        for (const response of responses) {
            if (response) page.bytesTotal += Number(response.headers.get('Content-Length')) || 0;
        }
        showProgress();
        return Promise.all(
            responses.map(async (response) => {
                if (!response) return null;
                if (!response.body) return response.arrayBuffer();
                const reader = response.body.getReader();
                const chunks = [];
                let size = 0;
                for (;;) {
                    const { done, value } = await reader.read();
                    if (done) break;
                    chunks.push(value);
                    size += value.length;
                    page.bytesLoaded += value.length;
                    showProgress();
                }
                const bytes = new Uint8Array(size);
                let offset = 0;
                for (const chunk of chunks) {
                    bytes.set(chunk, offset);
                    offset += chunk.length;
                }
                return bytes.buffer;
            })
        );
    }

    async function exists(url) {
        try {
            return (await fetch(url, { method: 'HEAD' })).ok;
        } catch (error) {
            return false;
        }
    }

    // --- The file system and IndexedDB ---

    function runtime(name) {
        return window.Module[name] || window[name];
    }

    function makeFolders(path) {
        let sofar = '';
        for (const part of path.split('/').filter((p) => p !== '')) {
            sofar += '/' + part;
            if (!fileSystem.analyzePath(sofar).exists) fileSystem.mkdir(sofar, 0o700);
        }
    }

    // Writes the folders' files to IndexedDB. Browsers allow one sync at a time per
    // database, so a call during a flush asks for one more after it.
    let flushing = false;
    let flushAgain = false;
    function flushStorage() {
        if (!page.storageReady) return;
        if (flushing) {
            flushAgain = true;
            return;
        }
        flushing = true;
        const startedAt = Date.now();
        fileSystem.syncfs(false, (error) => {
            if (error) {
                console.error('Could not save the game files in the browser storage:', error);
            } else {
                flushedUpTo = startedAt;
                if (startedAt >= unflushedKeptAt) forgetUnflushedFiles();
            }
            page.flushes += 1;
            flushing = false;
            if (flushAgain) {
                flushAgain = false;
                flushStorage();
            }
        });
    }

    // --- What a page that goes away has not flushed yet ---
    //
    // IndexedDB is written in several asynchronous steps, and a page being closed or
    // reloaded runs no callback after its pagehide, so a flush started then mostly never
    // lands: the settings the program saves as the page closes would be lost. What changed
    // since the last flush that landed is therefore also written to localStorage, which
    // is written at once, and the next visit puts it back before the program starts.
    const UNFLUSHED_KEY = 'zubbos-unflushed:' + PROGRAM;
    // localStorage holds a few MiB per site; the small files (the settings) go first.
    const UNFLUSHED_MOST_BYTES = 2 * 1024 * 1024;
    // Files last changed before this time (Date.now()) are in IndexedDB.
    let flushedUpTo = 0;
    // When the files kept in localStorage were last all in memory: a flush started since
    // has them in IndexedDB.
    let unflushedKeptAt = Infinity;

    function filesChangedSince(folder, since, found) {
        for (const name of fileSystem.readdir(folder)) {
            if (name === '.' || name === '..') continue;
            const path = folder + '/' + name;
            const stat = fileSystem.stat(path);
            if (fileSystem.isDir(stat.mode)) filesChangedSince(path, since, found);
            else if (fileSystem.isFile(stat.mode) && stat.mtime.getTime() >= since)
                found.push({ path, size: stat.size, mtime: stat.mtime.getTime() });
        }
        return found;
    }

    function toBase64(bytes) {
        let text = '';
        for (let i = 0; i < bytes.length; i += 0x8000)
            text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
        return btoa(text);
    }

    function keepUnflushedFiles() {
        if (!page.storageReady) return;
        try {
            const changed = [];
            for (const folder of STORAGE_FOLDERS) filesChangedSince(folder, flushedUpTo, changed);
            changed.sort((a, b) => a.size - b.size);
            const kept = [];
            let bytes = 0;
            for (const file of changed) {
                if (bytes + file.size > UNFLUSHED_MOST_BYTES) break;
                bytes += file.size;
                kept.push({ path: file.path, mtime: file.mtime, data: toBase64(fileSystem.readFile(file.path)) });
            }
            if (kept.length === 0) return;
            localStorage.setItem(UNFLUSHED_KEY, JSON.stringify(kept));
            unflushedKeptAt = Date.now();
        } catch (error) {
            console.error('Could not keep the files saved since the last flush:', error);
        }
    }

    function forgetUnflushedFiles() {
        unflushedKeptAt = Infinity;
        try {
            localStorage.removeItem(UNFLUSHED_KEY);
        } catch (error) {
            // No localStorage (a browser set to keep nothing): nothing was kept there either.
        }
    }

    // Puts back what the last visit kept in localStorage where IndexedDB has an older copy
    // or none; a path outside the kept folders is never written.
    function restoreUnflushedFiles() {
        let kept = [];
        try {
            kept = JSON.parse(localStorage.getItem(UNFLUSHED_KEY) || '[]');
        } catch (error) {
            console.error('The files kept from the last visit are unreadable:', error);
        }
        if (!Array.isArray(kept) || kept.length === 0) return;
        for (const { path, mtime, data } of kept) {
            const inside = STORAGE_FOLDERS.some((folder) => typeof path === 'string' && path.startsWith(folder + '/'));
            if (!inside || path.split('/').includes('..') || typeof data !== 'string') continue;
            try {
                if (fileSystem.analyzePath(path).exists && fileSystem.stat(path).mtime.getTime() >= mtime) continue;
                const bytes = Uint8Array.from(atob(data), (c) => c.charCodeAt(0));
                makeFolders(path.slice(0, path.lastIndexOf('/')));
                fileSystem.writeFile(path, bytes);
            } catch (error) {
                console.error('Could not put back ' + path + ' as the last visit left it:', error);
            }
        }
        unflushedKeptAt = Date.now();
        flushStorage();
    }

    function keepEverythingNow() {
        keepUnflushedFiles();
        flushStorage();
    }

    // Leaving the page: the running program saves what it keeps first (it has mostly done
    // so on beforeunload already; platform/web/README.md).
    function leavingPage() {
        const program = window.Module;
        if (page.state === 'running' && program && typeof program._zubbos_web_page_closing === 'function') {
            try {
                program._zubbos_web_page_closing();
            } catch (error) {
                console.error('The game could not save itself as the page closed:', error);
            }
        }
        keepEverythingNow();
    }

    function prepareFileSystem(files) {
        fileSystem = runtime('FS');
        const env = runtime('ENV');
        // SDL reads its hints from the environment: keys only while the canvas has focus,
        // and touches come from the page's own handling below, never twice as SDL's mouse.
        env.SDL_EMSCRIPTEN_KEYBOARD_ELEMENT = '#canvas';
        env.SDL_TOUCH_MOUSE_EVENTS = '0';
        env.SDL_MOUSE_TOUCH_EVENTS = '0';

        const idbfs = fileSystem.filesystems.IDBFS;
        if (idbfs) {
            for (const folder of STORAGE_FOLDERS) {
                makeFolders(folder);
                fileSystem.mount(idbfs, {}, folder);
            }
        } else {
            console.error('The program was built without IDBFS: nothing will be kept across visits.');
        }
        runtime('addRunDependency')('zubbos-storage');
        const loaded = (error) => {
            if (error) console.error('Could not read the saved game files from the browser storage:', error);
            page.storageReady = Boolean(idbfs);
            flushedUpTo = Date.now();
            try {
                if (page.storageReady) restoreUnflushedFiles();
                makeFolders(DATA_FOLDER);
                for (const { name, bytes } of files)
                    fileSystem.writeFile(DATA_FOLDER + '/' + name, new Uint8Array(bytes));
            } catch (error) {
                showMessage('failed', 'The game could not start', 'Could not copy the files the address names: ' + error);
                return;
            }
            runtime('removeRunDependency')('zubbos-storage');
        };
        if (idbfs) fileSystem.syncfs(true, loaded);
        else loaded(null);
    }

    // --- Crashes and the end ---

    function isExit(error) {
        return error && (error.name === 'ExitStatus' || error === 'unwind');
    }

    function describe(error) {
        if (error === undefined || error === null) return 'unknown error';
        if (typeof error === 'string') return error;
        let text = String(error);
        if (error.stack) text += '\n\nStack:\n' + String(error.stack);
        return text;
    }

    function crashReportText(what) {
        const lines = [];
        if (programReport) lines.push(programReport.trimEnd(), '', '--- What the page saw ---');
        lines.push(PRODUCT + ' has crashed in the browser.', '', 'Error: ' + what);
        if (stderrTail.length) lines.push('', 'Last lines of standard error:', ...stderrTail);
        lines.push(
            '',
            'Page: ' + window.location.href,
            'Browser: ' + navigator.userAgent,
            'Time: ' + new Date().toISOString()
        );
        return lines.join('\n');
    }

    function showCrash() {
        page.crashReport = crashReportText(page.crashWhat);
        $('crash-text').textContent = page.crashReport;
        $('loading').hidden = true;
        $('message').hidden = true;
        $('crash').hidden = false;
        $('crash-copy').focus();
    }

    function crashed(error) {
        if (isExit(error)) return;
        const first = page.state !== 'crashed';
        page.crashWhat = first ? describe(error) : page.crashWhat + '\n\nThen: ' + describe(error);
        page.state = 'crashed';
        if (first) {
            // The program saves its recording and writes its report as far as it still can.
            const program = window.Module;
            if (program && typeof program._zubbos_web_crashed === 'function') {
                try {
                    program._zubbos_web_crashed();
                } catch (secondError) {
                    page.crashWhat += '\n\nSaving the recording failed too: ' + describe(secondError);
                }
            }
        }
        showCrash();
        if (first && !programReport && fileSystem && page.storageReady) {
            try {
                makeFolders(DATA_FOLDER);
                fileSystem.writeFile(DATA_FOLDER + '/crash.txt', page.crashReport + '\n');
            } catch (writeError) {
                console.error('Could not keep the crash report:', writeError);
            }
        }
        flushStorage();
    }

    function ended(status) {
        flushStorage();
        if (page.state === 'crashed') return;
        $('message-close').hidden = true;
        if (boxShown) {
            showMessage('ended', boxShown.title, boxShown.text, 'The game ended with exit status ' + status + '.');
        } else if (status === 0) {
            showMessage('ended', 'Thanks for playing!', 'The game has ended.');
        } else {
            showMessage(
                'ended',
                'The game stopped',
                'The game ended with exit status ' + status + '.',
                stderrTail.join('\n')
            );
        }
    }

    async function copyReport() {
        let copied = false;
        try {
            await navigator.clipboard.writeText(page.crashReport);
            copied = true;
        } catch (error) {
            const range = document.createRange();
            range.selectNodeContents($('crash-text'));
            const selection = window.getSelection();
            selection.removeAllRanges();
            selection.addRange(range);
            copied = document.execCommand('copy');
        }
        $('crash-copied').textContent = copied ? 'Copied.' : 'Select the text and copy it.';
    }

    // --- Touch: a tap is a left click, a long press a right click ---

    function sendMouse(type, x, y, button) {
        canvas.dispatchEvent(
            new MouseEvent(type, {
                bubbles: true,
                cancelable: true,
                view: window,
                clientX: x,
                clientY: y,
                screenX: x,
                screenY: y,
                button: button,
                buttons: type === 'mousedown' ? (button === 2 ? 2 : 1) : 0,
            })
        );
    }

    function click(x, y, button) {
        sendMouse('mousemove', x, y, 0);
        sendMouse('mousedown', x, y, button);
        sendMouse('mouseup', x, y, button);
    }

    let press = null;
    function onTouch(event) {
        if (event.target !== canvas) return;
        // Taken before the program's own handlers see it, and no mouse events emulated by
        // the browser: one touch makes exactly one click.
        event.preventDefault();
        event.stopPropagation();
        if (page.state !== 'running') return;
        const touch = event.changedTouches[0];
        if (event.type === 'touchstart') {
            canvas.focus();
            if (press || event.touches.length > 1) {
                cancelPress();
                return;
            }
            press = { id: touch.identifier, x: touch.clientX, y: touch.clientY, held: false };
            sendMouse('mousemove', press.x, press.y, 0);
            press.timer = setTimeout(() => {
                press.held = true;
                click(press.x, press.y, 2);
            }, LONG_PRESS_MS);
            return;
        }
        if (!press || touch.identifier !== press.id) return;
        if (event.type === 'touchmove') {
            if (Math.hypot(touch.clientX - press.x, touch.clientY - press.y) > TAP_SLOP) cancelPress();
            return;
        }
        const { x, y, held } = press;
        const tapped = event.type === 'touchend' && !held;
        cancelPress();
        if (tapped) click(x, y, 0);
    }

    function cancelPress() {
        if (press) clearTimeout(press.timer);
        press = null;
    }

    // --- Full screen ---

    function isFullscreen() {
        return Boolean(document.fullscreenElement || document.webkitFullscreenElement);
    }

    function setFullscreen(on) {
        if (on === isFullscreen()) return;
        const stage = document.documentElement;
        const request = on
            ? stage.requestFullscreen || stage.webkitRequestFullscreen
            : document.exitFullscreen || document.webkitExitFullscreen;
        if (!request) return;
        const result = request.call(on ? stage : document);
        if (result && result.catch)
            result.catch((error) => console.warn('The browser refused full screen:', error.message));
        canvas.focus();
    }

    // --- Layout: the game as large as the window allows, the page's buttons beside it ---

    // The canvas gets a whole number of CSS pixels at exactly the game's shape (4:3) and a
    // whole-pixel place, so a pointer position in CSS pixels maps to the game's pixels
    // without a fraction lost to rounding. The buttons go into the margin the window's
    // shape leaves; when it leaves none, a strip below the game is kept for them.
    function layout() {
        const width = window.innerWidth;
        const height = window.innerHeight;
        const fullscreen = isFullscreen();
        const fit = (h) => Math.max(1, Math.floor(Math.min(width / SHAPE_WIDTH, h / SHAPE_HEIGHT)));
        let unit = fit(height);
        const sideRoom = (width - SHAPE_WIDTH * unit) / 2;
        const bottomRoom = (height - SHAPE_HEIGHT * unit) / 2;
        let strip = 0;
        if (!fullscreen && sideRoom < TOOLBAR_SIZE && bottomRoom < TOOLBAR_SIZE) {
            strip = TOOLBAR_SIZE;
            unit = fit(height - strip);
        }
        const gameWidth = SHAPE_WIDTH * unit;
        const gameHeight = SHAPE_HEIGHT * unit;
        const style = document.documentElement.style;
        style.setProperty('--game-width', gameWidth + 'px');
        style.setProperty('--game-height', gameHeight + 'px');
        style.setProperty('--game-left', Math.floor((width - gameWidth) / 2) + 'px');
        style.setProperty('--game-top', Math.floor((height - strip - gameHeight) / 2) + 'px');
        style.setProperty('--toolbar-strip', strip + 'px');
        $('toolbar').classList.toggle('across', sideRoom < TOOLBAR_SIZE);
    }

    // --- The menu: downloads, and a recording picked from disk ---

    function filesToDownload() {
        const found = [];
        const visit = (folder, relative) => {
            if (!fileSystem.analyzePath(folder).exists) return;
            for (const name of fileSystem.readdir(folder)) {
                if (name === '.' || name === '..') continue;
                const path = folder + '/' + name;
                const shown = relative ? relative + '/' + name : name;
                const mode = fileSystem.stat(path).mode;
                if (fileSystem.isDir(mode)) {
                    if (name === '_screenshots') visit(path, shown);
                } else if (/\.(dmo|dmo\.recording|png)$|^crash\.txt$/.test(name)) {
                    found.push({ path, shown });
                }
            }
        };
        visit(DATA_FOLDER, '');
        return found.sort((a, b) => a.shown.localeCompare(b.shown));
    }

    function download(path, name) {
        const bytes = fileSystem.readFile(path);
        const link = document.createElement('a');
        link.href = URL.createObjectURL(new Blob([bytes], { type: 'application/octet-stream' }));
        link.download = name;
        document.body.appendChild(link);
        link.click();
        link.remove();
        setTimeout(() => URL.revokeObjectURL(link.href), 10000);
    }

    function fillMenu() {
        const list = $('menu-files');
        list.textContent = '';
        const files = page.storageReady ? filesToDownload() : [];
        for (const { path, shown } of files) {
            const item = document.createElement('li');
            const button = document.createElement('button');
            button.type = 'button';
            button.textContent = shown;
            button.addEventListener('click', () => download(path, shown.replace(/.*\//, '')));
            item.appendChild(button);
            list.appendChild(item);
        }
        if (!files.length) {
            const item = document.createElement('li');
            item.className = 'empty';
            item.textContent = page.storageReady ? 'No recordings or screenshots yet.' : 'Not before the game has started.';
            list.appendChild(item);
        }
        $('menu-play').disabled = !page.storageReady;
    }

    function toggleMenu(open) {
        $('menu').hidden = !open;
        $('menu-button').setAttribute('aria-expanded', String(open));
        if (open) fillMenu();
    }

    // The picked file joins the saved files, and the page starts again playing it: one
    // copy of the game runs per page, so a new playback is a new start.
    async function playPickedRecording(file) {
        const name = file.name.replace(/[^A-Za-z0-9_.-]/g, '_').replace(/^[._]+/, '') || 'picked.dmo';
        makeFolders(DATA_FOLDER);
        fileSystem.writeFile(DATA_FOLDER + '/' + name, new Uint8Array(await file.arrayBuffer()));
        const before = page.flushes;
        flushStorage();
        while (page.flushes === before && page.storageReady) await new Promise((r) => setTimeout(r, 20));
        const address = new URL(window.location.href);
        address.search = '?args=' + encodeURIComponent('-demofile=' + name + ' -play');
        window.location.assign(address.href);
    }

    // --- Start ---

    function wirePage() {
        layout();
        window.addEventListener('resize', layout);
        document.addEventListener('fullscreenchange', layout);
        document.addEventListener('webkitfullscreenchange', layout);
        canvas.addEventListener('contextmenu', (event) => event.preventDefault());
        canvas.addEventListener('mousedown', () => canvas.focus());
        for (const type of ['touchstart', 'touchmove', 'touchend', 'touchcancel'])
            window.addEventListener(type, onTouch, { capture: true, passive: false });
        $('fullscreen-button').addEventListener('click', () => setFullscreen(!isFullscreen()));
        $('menu-button').addEventListener('click', () => toggleMenu($('menu').hidden));
        $('menu-play').addEventListener('click', () => $('menu-file').click());
        $('menu-file').addEventListener('change', (event) => {
            const file = event.target.files[0];
            if (file) playPickedRecording(file).catch((error) => console.error('Could not play the recording:', error));
        });
        $('crash-copy').addEventListener('click', copyReport);
        $('message-close').addEventListener('click', closeProgramBox);
        for (const id of ['crash-reload', 'message-reload'])
            $(id).addEventListener('click', () => window.location.reload());
        window.addEventListener('error', (event) => crashed(event.error !== undefined ? event.error : event.message));
        window.addEventListener('unhandledrejection', (event) => crashed(event.reason));
        document.addEventListener('visibilitychange', () => {
            if (document.visibilityState === 'hidden') keepEverythingNow();
        });
        window.addEventListener('pagehide', leavingPage);
        // A page brought back from the browser's back-forward cache holds a program that
        // has already saved itself for the end: it starts afresh instead.
        window.addEventListener('pageshow', (event) => {
            if (event.persisted) window.location.reload();
        });
    }

    async function start() {
        wirePage();
        let address;
        try {
            address = readAddress();
        } catch (error) {
            showMessage('failed', 'The game could not start', 'The address is not understood: ' + error.message);
            return;
        }
        const needsSharedMemory = await exists(PROGRAM + '.worker.js');
        const missing = missingFeature(needsSharedMemory);
        if (missing) {
            showMessage('unsupported', 'This browser cannot run the game', missing);
            return;
        }

        let wasm, data, fileBytes;
        try {
            [wasm, data, ...fileBytes] = await fetchAll([
                { url: PROGRAM + '.wasm' },
                { url: PROGRAM + '.data', optional: true },
                ...address.files.map((name) => ({ url: name })),
            ]);
        } catch (error) {
            showMessage('failed', 'The game could not be loaded', error.message);
            return;
        }
        const files = address.files.map((name, i) => ({ name, bytes: fileBytes[i] }));

        window.Module = {
            arguments: address.args,
            canvas: canvas,
            wasmBinary: wasm,
            getPreloadedPackage: () => data,
            print: (line) => console.log(line),
            printErr: (line) => {
                console.error(line);
                stderrTail.push(line);
                if (stderrTail.length > STDERR_LINES_KEPT) stderrTail.shift();
            },
            setStatus: () => {},
            preRun: [() => prepareFileSystem(files)],
            onRuntimeInitialized: () => {
                page.state = 'running';
                $('loading').hidden = true;
                canvas.focus();
            },
            onAbort: (what) => crashed('abort: ' + describe(what)),
            onExit: ended,
            zubbosFlushStorage: flushStorage,
            zubbosSetFullscreen: (on) => setFullscreen(Boolean(on)),
            zubbosIsFullscreen: isFullscreen,
            zubbosMessageBox: programBox,
            zubbosCrashReport: (text) => {
                programReport = String(text);
                if (page.state === 'crashed') showCrash();
            },
        };
        $('loading-text').textContent = 'Starting the game…';
        const script = document.createElement('script');
        script.src = PROGRAM + '.js';
        script.onerror = () => showMessage('failed', 'The game could not be loaded', 'could not load ' + script.src);
        document.body.appendChild(script);
    }

    start().catch((error) => showMessage('failed', 'The game could not start', describe(error)));
})();
