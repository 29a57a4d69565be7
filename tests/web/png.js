// Reads the PNG screenshots Chromium takes (8-bit RGB or RGBA, not interlaced) into
// pixels, so a test can look at what the page shows. Anything else is refused.
'use strict';

const zlib = require('zlib');

const SIGNATURE = Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]);

function paeth(a, b, c) {
    const p = a + b - c;
    const pa = Math.abs(p - a);
    const pb = Math.abs(p - b);
    const pc = Math.abs(p - c);
    if (pa <= pb && pa <= pc) return a;
    return pb <= pc ? b : c;
}

// {width, height, pixel(x, y) -> [r, g, b]}
function decodePng(buffer) {
    if (buffer.length < 8 || !buffer.subarray(0, 8).equals(SIGNATURE)) throw new Error('not a PNG');
    let width = 0;
    let height = 0;
    let channels = 0;
    const compressed = [];
    for (let at = 8; at + 8 <= buffer.length; ) {
        const length = buffer.readUInt32BE(at);
        const type = buffer.toString('latin1', at + 4, at + 8);
        const body = buffer.subarray(at + 8, at + 8 + length);
        if (type === 'IHDR') {
            width = body.readUInt32BE(0);
            height = body.readUInt32BE(4);
            const [depth, colour, , , interlace] = body.subarray(8, 13);
            channels = { 2: 3, 6: 4 }[colour];
            if (depth !== 8 || !channels || interlace !== 0)
                throw new Error('a PNG of a kind screenshots are not (depth ' + depth + ', colour ' + colour + ')');
        } else if (type === 'IDAT') {
            compressed.push(body);
        } else if (type === 'IEND') {
            break;
        }
        at += 12 + length;
    }
    if (!width || !height) throw new Error('a PNG without its header');
    const raw = zlib.inflateSync(Buffer.concat(compressed));
    const stride = width * channels;
    if (raw.length < height * (stride + 1)) throw new Error('a PNG shorter than its size');
    const pixels = Buffer.alloc(height * stride);
    for (let y = 0; y < height; ++y) {
        const filter = raw[y * (stride + 1)];
        const source = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
        const row = pixels.subarray(y * stride, (y + 1) * stride);
        const above = y > 0 ? pixels.subarray((y - 1) * stride, y * stride) : Buffer.alloc(stride);
        for (let i = 0; i < stride; ++i) {
            const left = i >= channels ? row[i - channels] : 0;
            const upLeft = i >= channels ? above[i - channels] : 0;
            const predicted = [0, left, above[i], (left + above[i]) >> 1, paeth(left, above[i], upLeft)][filter];
            if (predicted === undefined) throw new Error('a PNG row with filter ' + filter);
            row[i] = (source[i] + predicted) & 0xff;
        }
    }
    return {
        width,
        height,
        pixel(x, y) {
            const at = y * stride + x * channels;
            return [pixels[at], pixels[at + 1], pixels[at + 2]];
        },
    };
}

module.exports = { decodePng };
