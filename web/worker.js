'use strict';
// The worker of a press: an engine of its own (zolk.js) runs the find action
// and posts its progress and its outcome to the page. The page ends the
// worker to stop a run, and starts another.

importScripts('zolk.js');

let engine = null;

onmessage = ({ data }) => {
    if (data.wasm) {
        // The page's compiled engine, instantiated here once more.
        engine = createZolk({
            instantiateWasm(imports, receive) {
                WebAssembly.instantiate(data.wasm, imports).then((instance) => receive(instance, data.wasm));
                return {};
            },
            postProgress(fraction) {
                postMessage({ fraction });
            },
            postOutcome(status, text, passes, origin) {
                postMessage({ status, text, passes, origin }, [text.buffer]);
            },
        });
        return;
    }
    engine.then(
        (module) => {
            try {
                module.withTexts([data.textA, data.textB], (a, aSize, b, bSize) => module._zolk_find(a, aSize, b, bSize));
            } catch {
                // A run fails only for want of memory: the engine runs out.
                postMessage({ outOfMemory: true });
            }
        },
        () => postMessage({ unavailable: true }),
    );
};
