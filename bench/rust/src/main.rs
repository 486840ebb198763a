// Break positions per word with the Rust crate, in the figures the C++
// benchmark prints: ns per word, median of interleaved repetitions being left
// to bench/compare. Two dictionaries per language: the crate's own compiled
// dictionary (its bundled pattern files) and one built at build time from
// this library's pattern files (the same data as the C++ library).
//
//     hyphenation-rust-bench WORDS_DIR
use hyphenation::{Hyphenator, Language, Load, Standard};
use std::hint::black_box;
use std::time::Instant;

fn words(dir: &str, name: &str) -> Vec<String> {
    let text = std::fs::read_to_string(format!("{}/{}.txt", dir, name)).expect("word list");
    text.lines().filter(|l| !l.is_empty()).map(String::from).collect()
}

fn time<F: FnMut()>(mut f: F, count: usize) -> f64 {
    // At least 0.3 s of work, the best of three.
    let mut best = f64::MAX;
    for _ in 0..3 {
        let start = Instant::now();
        let mut rounds = 0;
        while start.elapsed().as_secs_f64() < 0.1 || rounds == 0 {
            f();
            rounds += 1;
        }
        best = best.min(start.elapsed().as_secs_f64() * 1e9 / (rounds * count) as f64);
    }
    best
}

fn main() {
    let dir = std::env::args().nth(1).expect("usage: hyphenation-rust-bench WORDS_DIR");
    let registry = "/usr/share/cargo/registry/hyphenation-0.7.1/dictionaries";
    for (name, lang, code) in [
        ("en", Language::EnglishUS, "en-us"),
        ("de", Language::German1996, "de-1996"),
        ("hu", Language::Hungarian, "hu"),
    ] {
        let list = words(&dir, name);
        let start = Instant::now();
        let same = Standard::from_embedded(lang).expect("embedded dictionary");
        let load_ms = start.elapsed().as_secs_f64() * 1e3;
        let own = Standard::from_path(lang, format!("{}/{}.standard.bincode", registry, code))
            .expect("bundled dictionary");
        for (kind, dict) in [("same-data", &same), ("bundled", &own)] {
            let ns = time(
                || {
                    for w in &list {
                        black_box(dict.hyphenate(w).breaks.len());
                    }
                },
                list.len(),
            );
            println!("rust {} {} ns/word={:.1}", kind, name, ns);
        }
        let pieces = time(
            || {
                for w in &list {
                    let segments: Vec<String> = same.hyphenate(w).into_iter().collect();
                    black_box(segments.len());
                }
            },
            list.len(),
        );
        println!("rust pieces {} ns/word={:.1}", name, pieces);
        println!("rust load {} ms={:.3}", name, load_ms);
    }
}
