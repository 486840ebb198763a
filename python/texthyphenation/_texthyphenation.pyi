from typing import Iterable, List, Optional, Tuple, Union

__version__: str

class HyphenationError(ValueError): ...

class Hyphenator:
    @property
    def language(self) -> Optional[str]: ...
    @property
    def left_min(self) -> int: ...
    @property
    def right_min(self) -> int: ...
    def hyphenate(self, word: str) -> List[str]: ...
    def positions(self, word: str) -> List[int]: ...
    def hyphenated(self, word: str, separator: str = "\u00ad") -> str: ...
    def hyphenate_many(self, words: Iterable[str], threads: int = 1) -> List[List[str]]: ...
    def positions_many(self, words: Iterable[str], threads: int = 1) -> List[List[int]]: ...
    def explain(self, word: str) -> str: ...
    def hyphenate_text(
        self,
        text: str,
        separator: str = "\u00ad",
        min_word_length: int = 0,
        case_policy: str = "all",
        skip_urls: bool = True,
        skip_emails: bool = True,
        skip_paths: bool = True,
        skip_identifiers: bool = True,
    ) -> str: ...

def languages() -> List[dict]: ...
def find_language(name: str) -> Optional[str]: ...
def licence(language: Union[str, int]) -> bytes: ...
def hyphenate_html(
    document: str,
    language: Union[str, int, None],
    separator: str,
    skip_classes: List[str],
    code_classes: bool,
    markup: str,
    min_word_length: int,
    case_policy: str,
    skip_urls: bool,
    skip_emails: bool,
    skip_paths: bool,
    skip_identifiers: bool,
) -> Tuple[str, List[str], bool, str, str]: ...
def hyphenate_epub(
    book: Optional[bytes],
    input: Optional[str],
    output: Optional[str],
    language: Union[str, int, None],
    separator: str,
    skip_classes: List[str],
    code_classes: bool,
    min_word_length: int,
    case_policy: str,
    skip_urls: bool,
    skip_emails: bool,
    skip_paths: bool,
    skip_identifiers: bool,
) -> Tuple[Optional[bytes], List[str], List[str], List[str], bool]: ...

class Dictionary:
    """An office suite's hyphenation dictionary (libhyphen's .dic format)."""

    def __init__(self, filename: str) -> None: ...
    @property
    def charset(self) -> str: ...
    def breaks(self, word: str, left: int = 0, right: int = 0) -> List[Tuple[int, int, int, str, str]]:
        """(position, change start, change length, before, after) per break, in characters."""
        ...
    def hyphenated(self, word: str, separator: str) -> str: ...
