// Chromium as the benchmarks start it: headless, quiet, its profile in `profil`.
'use strict';
const path = require('node:path');
const puppeteer = require(path.join(__dirname, '..', 'web', 'node_modules', 'puppeteer-core'));

function lancerChromium(profil) {
  const args = ['--disable-gpu', '--no-first-run', '--disable-background-networking',
                '--disable-component-update', '--disable-sync', '--disable-quic'];
  if (process.getuid && process.getuid() === 0) {
    args.push('--no-sandbox');
  }
  return puppeteer.launch({
    executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true, args,
    userDataDir: profil,
  });
}

module.exports = { lancerChromium };
