// A small DevTools-protocol client for headless Chromium over --remote-debugging-pipe (file descriptors 3
// and 4, messages ended by a zero byte): no npm packages needed.
import { spawn } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';

export class Browser {
  // Starts the browser; rejects when it does not answer within `timeoutMs`.
  static async launch(executable, timeoutMs = 30000) {
    const profile = mkdtempSync(join(tmpdir(), 'korvane-chromium-'));
    const child = spawn(executable, [
      '--headless=new', '--no-sandbox', '--disable-gpu', '--remote-debugging-pipe', '--no-first-run',
      '--no-default-browser-check', '--disable-extensions', '--mute-audio', '--hide-scrollbars',
      '--autoplay-policy=no-user-gesture-required', `--user-data-dir=${profile}`, '--window-size=800,900',
      'about:blank',
    ], { stdio: ['ignore', 'ignore', 'pipe', 'pipe', 'pipe'] });
    const browser = new Browser(child, profile);
    const started = browser.send('Browser.getVersion');
    const failed = new Promise((_, reject) => {
      child.once('error', (e) => reject(new Error(`cannot start ${executable}: ${e.message}`)));
      child.once('exit', (code) => reject(new Error(`${executable} exited (${code}): ${browser.stderr.slice(-400)}`)));
      setTimeout(() => reject(new Error(`${executable} did not answer in ${timeoutMs} ms`)), timeoutMs).unref();
    });
    try {
      await Promise.race([started, failed]);
    } catch (e) {
      await browser.close();
      throw e;
    }
    return browser;
  }

  constructor(child, profile) {
    this.child = child;
    this.profile = profile;
    this.nextId = 1;
    this.pending = new Map();
    this.listeners = [];
    this.stderr = '';
    child.stderr.on('data', (d) => { this.stderr = (this.stderr + d).slice(-4000); });
    let buffer = Buffer.alloc(0);
    child.stdio[4].on('data', (chunk) => {
      buffer = Buffer.concat([buffer, chunk]);
      for (let end = buffer.indexOf(0); end >= 0; end = buffer.indexOf(0)) {
        this.receive(JSON.parse(buffer.subarray(0, end).toString('utf8')));
        buffer = buffer.subarray(end + 1);
      }
    });
    child.stdio[3].on('error', () => {});
  }

  receive(message) {
    if (message.id !== undefined && this.pending.has(message.id)) {
      const { resolve, reject, method } = this.pending.get(message.id);
      this.pending.delete(message.id);
      if (message.error) reject(new Error(`${method}: ${message.error.message}`));
      else resolve(message.result);
      return;
    }
    for (const listener of this.listeners) listener(message);
  }

  send(method, params = {}, sessionId = undefined) {
    const id = this.nextId++;
    const message = { id, method, params };
    if (sessionId) message.sessionId = sessionId;
    return new Promise((resolve, reject) => {
      this.pending.set(id, { resolve, reject, method });
      this.child.stdio[3].write(JSON.stringify(message) + '\0');
    });
  }

  // A new tab in a browser context of its own (its own storage, as a fresh profile would have), a call
  // that opens another tab beside it, and the call that closes them all.
  async newIsolatedPage() {
    const { browserContextId } = await this.send('Target.createBrowserContext');
    const newTab = () => this.newTab(browserContextId);
    const dispose = () => this.send('Target.disposeBrowserContext', { browserContextId }).catch(() => {});
    return { page: await newTab(), newTab, dispose };
  }

  async newTab(browserContextId) {
    const { targetId } = await this.send('Target.createTarget', { url: 'about:blank', browserContextId });
    const { sessionId } = await this.send('Target.attachToTarget', { targetId, flatten: true });
    const page = new Page(this, sessionId, targetId);
    await page.send('Page.enable');
    await page.send('Runtime.enable');
    return page;
  }

  // Ends the browser (politely first, so its helper processes go too) and removes its profile.
  async close() {
    const exited = this.child.exitCode !== null || this.child.signalCode !== null ? Promise.resolve()
      : new Promise((resolve) => this.child.once('exit', resolve));
    const wait = (ms) => new Promise((resolve) => setTimeout(resolve, ms).unref());
    this.send('Browser.close').catch(() => {});
    await Promise.race([exited, wait(5000)]);
    try { this.child.kill('SIGKILL'); } catch (e) { /* already gone */ }
    await Promise.race([exited, wait(2000)]);
    for (let attempt = 0; attempt < 40; attempt++) {
      try {
        rmSync(this.profile, { recursive: true, force: true });
        return;
      } catch (e) {
        await wait(250);
      }
    }
  }
}

export class Page {
  constructor(browser, sessionId, targetId) {
    this.browser = browser;
    this.sessionId = sessionId;
    this.targetId = targetId;
    this.console = [];
    browser.listeners.push((m) => {
      if (m.sessionId !== sessionId) return;
      if (m.method === 'Runtime.consoleAPICalled') {
        this.console.push(m.params.args.map((a) => a.value ?? a.description).join(' '));
      } else if (m.method === 'Runtime.exceptionThrown') {
        this.console.push('exception: ' + (m.params.exceptionDetails.exception?.description ?? m.params.exceptionDetails.text));
      }
    });
  }

  send(method, params = {}) { return this.browser.send(method, params, this.sessionId); }

  // Closes the tab as a player would (the page hears that it is being left), and returns once it has gone.
  async close() {
    const gone = new Promise((resolve) => {
      this.browser.listeners.push((m) => {
        if (m.method === 'Target.targetDestroyed' && m.params.targetId === this.targetId) resolve();
      });
    });
    await this.browser.send('Target.setDiscoverTargets', { discover: true });
    await this.browser.send('Target.closeTarget', { targetId: this.targetId });
    await Promise.race([gone, new Promise((resolve) => setTimeout(resolve, 10000))]);
  }

  // The value of an expression in the page (promises are awaited).
  async evaluate(expression) {
    const result = await this.send('Runtime.evaluate', { expression, returnByValue: true, awaitPromise: true });
    if (result.exceptionDetails) {
      throw new Error(`in the page: ${result.exceptionDetails.exception?.description ?? result.exceptionDetails.text}`);
    }
    return result.result.value;
  }

  // Navigates and returns once the new document is there, so nothing is read from the old one.
  async goto(url) {
    await this.leaving(() => this.send('Page.navigate', { url }));
  }

  async reload() {
    await this.leaving(() => this.send('Page.reload', { ignoreCache: false }));
  }

  async leaving(navigate) {
    await this.evaluate('window.oldDocument = true');
    await navigate();
    await this.waitFor('!window.oldDocument', 'the new document', 30000);
  }

  // Polls the expression until it is truthy; fails after `timeoutMs` naming `what`.
  async waitFor(expression, what, timeoutMs = 60000) {
    const end = Date.now() + timeoutMs;
    for (;;) {
      let value = null;
      try { value = await this.evaluate(expression); } catch (e) { /* the page is still loading */ }
      if (value) return value;
      if (Date.now() > end) {
        throw new Error(`timed out after ${timeoutMs} ms waiting for ${what}\n  page console:\n    ${this.console.slice(-15).join('\n    ')}`);
      }
      await new Promise((r) => setTimeout(r, 100));
    }
  }
}
