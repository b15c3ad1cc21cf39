// Run before the engine's module starts: how its C++ and the page's scripts
// pass texts, as UTF-8 bytes with a length (a field may hold a NUL).
const zolkDecoder = new TextDecoder();
const zolkEncoder = new TextEncoder();

// The text of `size` bytes at `bytes` in the module's memory.
Module['textAt'] = (bytes, size) => zolkDecoder.decode(HEAPU8.subarray(bytes, bytes + size));

// Calls `use` with a pointer and a length for each of `texts` (strings or
// byte arrays), copied into the module's memory for the call's time.
Module['withTexts'] = (texts, use) => {
    const arrays = texts.map((text) => (typeof text === 'string' ? zolkEncoder.encode(text) : text));
    const pointers = arrays.map((array) => Module['_malloc'](Math.max(array.length, 1)));
    try {
        if (pointers.includes(0)) throw new RangeError('out of memory');
        arrays.forEach((array, i) => HEAPU8.set(array, pointers[i]));
        return use(...arrays.flatMap((array, i) => [pointers[i], array.length]));
    } finally {
        pointers.forEach((pointer) => Module['_free'](pointer));
    }
};

// The fields of the view call being written (engine.cpp's ViewCall).
Module['viewCall'] = {};
