// Writes the texts and tables the page needs before its module can start, as the
// module composes them (its `constantes()`), to a JSON file that the page's scripts
// import when they are bundled.
// Usage: node web/outils/constantes.js MODULE.js SORTIE.json
'use strict';
const fs = require('node:fs');
const path = require('node:path');

const [fichierModule, sortie] = process.argv.slice(2);
require(path.resolve(fichierModule))().then((m) => {
  fs.writeFileSync(sortie, JSON.stringify(m.constantes(), null, 1) + '\n');
}).catch((e) => {
  console.error(e);
  process.exit(1);
});
