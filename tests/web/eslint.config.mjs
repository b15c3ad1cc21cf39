// eslint's rules for all of the project's JavaScript: the page's scripts in
// web/ and the page's tests here. It lives beside the npm packages it imports,
// pinned in package-lock.json, and is read from the project's root, where
// scripts/analyze.sh runs
//   tests/web/node_modules/.bin/eslint --config tests/web/eslint.config.mjs FILE...
// so that, given with --config, its file patterns are relative to the root.
import js from '@eslint/js';
import globals from 'globals';

// What a page and a worker both have: engine-pre.js runs in either.
const pageAndWorker = Object.fromEntries(Object.entries(globals.browser).filter(([name]) => name in globals.worker));

// A template that scripts/build-web.sh fills in, read as the script it
// makes: each @NAME@ becomes [ ] of the same length, an array where
// build-web.sh writes one (@FILES@) and mere text inside a string
// (@VERSION@, @PREFIX@), so that every finding keeps its line and column.
const template = {
    meta: { name: 'template' },
    preprocess: (text) => [text.replace(/@[A-Z_]+@/g, (name) => `[${' '.repeat(name.length - 2)}]`)],
    postprocess: (messages) => messages.flat(),
};

export default [
    js.configs.recommended,
    // The page's script, with zolk.js's factory of the engine.
    {
        files: ['web/page.js'],
        languageOptions: { sourceType: 'script', globals: { ...globals.browser, createZolk: 'readonly' } },
    },
    // The worker of a press, which loads zolk.js with importScripts.
    {
        files: ['web/worker.js'],
        languageOptions: { sourceType: 'script', globals: { ...globals.worker, createZolk: 'readonly' } },
    },
    // emscripten's --pre-js code: inside zolk.js's factory, before the
    // engine's module starts, with the module and its memory in scope.
    {
        files: ['web/engine-pre.js'],
        languageOptions: { sourceType: 'script', globals: { ...pageAndWorker, Module: 'readonly', HEAPU8: 'readonly' } },
    },
    // The service worker, sw.js once build-web.sh has filled it in.
    {
        files: ['web/sw.js.in'],
        processor: template,
        languageOptions: { sourceType: 'script', globals: globals.serviceworker },
    },
    // The tests run under node and hand functions to the page to run there.
    {
        files: ['tests/web/*.mjs'],
        languageOptions: { sourceType: 'module', globals: { ...globals.node, ...globals.browser } },
    },
];
