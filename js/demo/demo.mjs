// The demo: the text beside its hyphenated form in a narrow justified
// column; a click on a word shows its explanation.
import { findLanguage, hyphenateElement, init, load } from '../index.mjs';

const $ = (id) => document.getElementById(id);
const LANGUAGES = [
    ['en-us', 'English (US)'], ['en-gb', 'English (GB)'], ['de-1996', 'German'],
    ['fr', 'French'], ['es', 'Spanish'], ['it', 'Italian'], ['nl', 'Dutch'], ['pt', 'Portuguese'],
    ['pl', 'Polish'], ['cs', 'Czech'], ['hu', 'Hungarian'], ['fi', 'Finnish'], ['sv', 'Swedish'],
    ['ru', 'Russian'], ['uk', 'Ukrainian'], ['el-monoton', 'Greek'], ['hi', 'Hindi'],
];

await init();
for (const [value, name] of LANGUAGES) $('language').add(new Option(name, value));

// The language of the text: the one chosen, else the text area's lang.
function language() {
    return $('language').value || $('text').lang || 'en';
}

let generation = 0;
async function render() {
    const mine = ++generation;
    const text = $('text').value;
    const lang = language();
    const plain = $('plain');
    const out = $('hyphenated');
    plain.lang = out.lang = lang;
    plain.textContent = text;
    // Each word in a span of its own, so that it can be clicked.
    const spans = document.createDocumentFragment();
    for (const part of text.split(/(\s+)/)) {
        if (part === '' || /^\s+$/.test(part)) spans.append(part);
        else {
            const span = document.createElement('span');
            span.className = 'word';
            span.textContent = part;
            spans.append(span);
        }
    }
    out.replaceChildren(spans);
    await hyphenateElement(out);
    if (mine !== generation) return;
    document.body.dataset.ready = 'yes';
}

async function explain(event) {
    const span = event.target.closest('.word');
    if (!span) return;
    document.querySelectorAll('.word.chosen').forEach((w) => w.classList.remove('chosen'));
    span.classList.add('chosen');
    const word = span.textContent.replace(/\u00AD/g, '').replace(/^[^\p{L}\p{M}]+|[^\p{L}\p{M}]+$/gu, '');
    const affix = findLanguage(language());
    $('chosen').textContent = `${word} (${affix ?? 'unknown language'})`;
    $('report').textContent = affix ? (await load(affix)).explain(word).report : '';
}

$('text').addEventListener('input', render);
$('language').addEventListener('change', render);
$('width').addEventListener('input', () => {
    $('width-shown').value = $('width').value;
    document.documentElement.style.setProperty('--width', `${$('width').value}em`);
});
$('hyphenated').addEventListener('click', explain);
await render();
