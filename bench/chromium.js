// Chromium as the page's tests start it (puppeteer-core is found beside the page's
// sources, web/node_modules, without NODE_PATH).
'use strict';
module.exports = require('../web/tests/chromium.js');
