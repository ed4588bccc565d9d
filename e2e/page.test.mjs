import assert from "node:assert/strict";
import http from "node:http";
import { test } from "node:test";
import { startApp, waitUntil } from "./harness.mjs";

test("the page loads from the app origin under the policy, and a network fetch is blocked", async () => {
  let requests = 0;
  const server = http.createServer((_, response) => {
    requests += 1;
    response.setHeader("Access-Control-Allow-Origin", "*");
    response.end("reachable");
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", () => resolve(undefined)));
  const address = server.address();
  const port = typeof address === "object" && address ? address.port : 0;
  const app = await startApp();
  try {
    // The start page may already have moved on to its first route.
    assert.match(await app.script("return location.href"), /^app:\/\/localhost\/index\.html(#.*)?$/);
    assert.equal(await app.script("return document.title"), "Pellavo.");
    // The module script ran: it rendered into the root.
    await waitUntil(() => app.script("return document.getElementById('root').childElementCount > 0"), {
      message: "the UI to render",
    });

    // Both the fetch's end and the policy's report are waited for, in
    // whichever order they come.
    const outcome = /** @type {{ fetched: string, directive: string, policy: string }} */ (
      await app.requireDriver().executeAsyncScript(
        `const [url, done] = arguments;
         let violation = null;
         let fetched = null;
         const finish = () => {
           if (violation !== null && fetched !== null)
             done({ fetched, directive: violation.effectiveDirective, policy: violation.originalPolicy });
         };
         document.addEventListener("securitypolicyviolation", (event) => { violation = event; finish(); });
         fetch(url).then(() => "fetched", (error) => "blocked: " + error).then((result) => { fetched = result; finish(); });`,
        `http://127.0.0.1:${port}/`,
      )
    );
    assert.match(outcome.fetched, /^blocked/);
    assert.equal(outcome.directive, "connect-src");
    assert.match(outcome.policy, /^default-src 'self'; img-src 'self' data: blob:; .*script-src 'self'( 'sha256-[A-Za-z0-9+/]+=*')+; connect-src 'self' ipc:; .*frame-src 'none'$/);
    assert.equal(requests, 0);

    // Inline script is not among the allowed scripts.
    await app.script(
      "const s = document.createElement('script'); s.textContent = 'window.__inlineRan = true'; document.head.append(s);",
    );
    assert.equal(await app.script("return window.__inlineRan === true"), false);

    // The page cannot navigate away from the app origin: the program
    // refuses the navigation, and the page stays.
    const away = `http://127.0.0.1:${port}/`;
    await app.script(`location.href = ${JSON.stringify(away)}`);
    await waitUntil(async () => (await app.refusedNavigations()).includes(away), { message: "the navigation refused" });
    assert.equal(await app.script("return location.origin"), "app://localhost");
    assert.equal(requests, 0);
  } finally {
    await app.quit();
    await app.cleanUp();
    server.close();
  }
});
