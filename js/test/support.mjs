// What the tests share: the repository's folders and the C++ tool, which
// gives the expected output.
import { spawnSync } from 'node:child_process';
import { existsSync } from 'node:fs';
import { fileURLToPath } from 'node:url';

export const root = fileURLToPath(new URL('../../', import.meta.url));
export const tool = process.env.HYPHENATE ?? `${root}build/dev/hyphenate`;
export const noTool = !existsSync(tool) && 'no tool built';

/** The tool's output for `args`, with `input` on its standard input. */
export function runTool(args, input = '') {
    const r = spawnSync(tool, args, { input });
    if (r.status !== 0) throw new Error(`hyphenate ${args.join(' ')}: ${r.stderr}`);
    return r.stdout.toString();
}
