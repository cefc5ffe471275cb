// Debian's Chromium as the page's tests and the benchmarks start it: headless,
// quiet, its profile in `profil`; and a download awaited until it is whole.
'use strict';
const fs = require('node:fs');
const puppeteer = require('puppeteer-core');

function lancerChromium(profil) {
  const args = ['--disable-gpu', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', '--disable-quic'];
  if (process.getuid && process.getuid() === 0) {
    args.push('--no-sandbox'); // Chromium will not start as root without it
  }
  return puppeteer.launch({
    timeout: 0, // started however long the machine takes; the test's limit bounds it
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true, args,
    userDataDir: profil,
  });
}

// Until the download is whole, however long the machine takes: the test's own
// limit (ctest's) ends a wait that never does.
async function attendreFichier(chemin) {
  while (!fs.existsSync(chemin) || fs.existsSync(chemin + '.crdownload')) {
    await new Promise((r) => setTimeout(r, 50));
  }
  return fs.readFileSync(chemin);
}

module.exports = { attendreFichier, lancerChromium };
