// TeX's line breaker in the engine: items and parameters in, breaks out.
import { engineOf, failure, heap, u32, cString } from './engine.mjs';

/** One column of monospace text, in TeX's scaled points. */
export const COLUMN = 65536;

const KINDS = { box: 0, glue: 1, penalty: 2 };
const ORDERS = { normal: 0, fil: 1, fill: 2, filll: 3 };

function order(value, what) {
    const o = value === undefined ? 0 : typeof value === 'number' ? value : ORDERS[value];
    if (!Number.isInteger(o) || o < 0 || o > 3)
        throw new TypeError(`${what} must be 'normal', 'fil', 'fill' or 'filll' (or 0 to 3)`);
    return o;
}

/** `value` as a 32-bit integer, or `fallback` where it is not given. */
export function integer(value, fallback, what) {
    if (value === undefined) return fallback;
    if (!Number.isInteger(value) || value < -2147483648 || value > 2147483647)
        throw new TypeError(`${what} must be an integer of 32 bits`);
    return value;
}

function glue(g, fallback, what) {
    const v = g ?? fallback;
    return [integer(v.width, 0, what), integer(v.stretch, 0, what), integer(v.shrink, 0, what),
        order(v.stretchOrder, what), order(v.shrinkOrder, what)];
}

/**
 * The breaks that TeX chooses for `items`, as the C++ `breakLines`: items are
 * `{ type: 'box', width }`, `{ type: 'glue', width, stretch, shrink,
 * stretchOrder, shrinkOrder }` and `{ type: 'penalty', value, width,
 * flagged, automatic }`, widths in scaled points (`COLUMN` to a column);
 * `options` holds plain TeX's parameters (`hsize`, `tolerance`,
 * `pretolerance`, `linePenalty`, `adjDemerits`, `doubleHyphenDemerits`,
 * `finalHyphenDemerits`, `emergencyStretch`, `looseness`, `hangIndent`,
 * `hangAfter`, `parShape` as `[{ indent, width }]`, `leftSkip`, `rightSkip`,
 * `parFillSkip`). The engine must be ready (`await init()` or a `load`).
 */
export function breakLines(items, options = {}) {
    const engine = engineOf();
    const n = items.length;
    const shape = options.parShape ?? [];
    const parameters = [
        integer(options.hsize, 0, 'hsize'), integer(options.tolerance, 200, 'tolerance'),
        integer(options.pretolerance, 100, 'pretolerance'), integer(options.linePenalty, 10, 'linePenalty'),
        integer(options.adjDemerits, 10000, 'adjDemerits'),
        integer(options.doubleHyphenDemerits, 10000, 'doubleHyphenDemerits'),
        integer(options.finalHyphenDemerits, 5000, 'finalHyphenDemerits'),
        integer(options.emergencyStretch, 0, 'emergencyStretch'), integer(options.looseness, 0, 'looseness'),
        integer(options.hangIndent, 0, 'hangIndent'), integer(options.hangAfter, 1, 'hangAfter'),
        ...glue(options.leftSkip, {}, 'leftSkip'), ...glue(options.rightSkip, {}, 'rightSkip'),
        ...glue(options.parFillSkip, { stretch: COLUMN, stretchOrder: 1 }, 'parFillSkip'),
        shape.length,
        ...shape.flatMap((s) => [integer(s.indent, 0, 'indent'), integer(s.width, 0, 'width')]),
    ];
    const itemsAt = engine.alloc(n * 32);
    const optionsAt = engine.alloc(parameters.length * 4);
    try {
        heap();
        let k = itemsAt / 4;
        for (const it of items) {
            const kind = KINDS[it.type];
            if (kind === undefined) throw new TypeError(`an item's type is 'box', 'glue' or 'penalty', not ${it.type}`);
            u32[k] = kind;
            u32[k + 1] = integer(it.width, 0, 'width');
            u32[k + 2] = integer(it.stretch, 0, 'stretch');
            u32[k + 3] = integer(it.shrink, 0, 'shrink');
            u32[k + 4] = order(it.stretchOrder, 'stretchOrder');
            u32[k + 5] = order(it.shrinkOrder, 'shrinkOrder');
            u32[k + 6] = integer(it.value, 0, 'value');
            u32[k + 7] = (it.flagged ? 1 : 0) | (it.automatic ? 2 : 0);
            k += 8;
        }
        u32.set(parameters.map((p) => p >>> 0), optionsAt / 4);
        const at = engine.break_lines(itemsAt, n, optionsAt, parameters.length);
        if (at === 0) throw failure();
        return JSON.parse(cString(at));
    } finally {
        engine.release(itemsAt);
        engine.release(optionsAt);
    }
}
