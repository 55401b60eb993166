#!/usr/bin/env python3
"""The help page beside the program: well-formed, self-contained HTML5 (no
external resources, every in-page link lands), in Japanese with an English
section, covering the controls, the levels, the clock and the records; and
help_en.html, the same page with its English section first."""

import html.parser
import os
import re

from runner import check, log, main

VOID = {"area", "base", "br", "col", "embed", "hr", "img", "input", "link", "meta", "source", "track", "wbr"}


class Page(html.parser.HTMLParser):
    def __init__(self):
        super().__init__(convert_charrefs=True)
        self.open = []
        self.ids, self.links, self.text = set(), [], []
        self.tags, self.problems = [], []
        self.langs = {}

    def handle_decl(self, decl):
        self.tags.append("!" + decl.lower())

    def handle_starttag(self, tag, attrs):
        attrs = dict(attrs)
        self.tags.append(tag)
        if "id" in attrs:
            check(attrs["id"] not in self.ids, f"id {attrs['id']} used twice")
            self.ids.add(attrs["id"])
        if "lang" in attrs:
            self.langs[attrs.get("id", tag)] = attrs["lang"]
        for name in ("src", "srcset", "data", "poster", "action"):
            if name in attrs:
                self.problems.append(f"<{tag} {name}=...> loads a resource")
        if tag in ("link", "script", "iframe", "object", "embed", "img"):
            self.problems.append(f"<{tag}> is not self-contained")
        if "href" in attrs:
            self.links.append(attrs["href"])
        if "style" in attrs and "url(" in attrs["style"]:
            self.problems.append("inline style loads a resource")
        if tag == "meta" and "charset" in attrs:
            check(attrs["charset"].lower() == "utf-8", "the page is not UTF-8")
        if tag not in VOID:
            self.open.append(tag)

    def handle_startendtag(self, tag, attrs):
        self.handle_starttag(tag, attrs)
        if tag not in VOID:
            self.open.pop()

    def handle_endtag(self, tag):
        check(tag not in VOID, f"</{tag}> closes a void element")
        check(self.open and self.open[-1] == tag, f"</{tag}> closes <{self.open[-1] if self.open else 'nothing'}>")
        self.open.pop()

    def handle_data(self, data):
        self.text.append(data)


def read_page(build_dir, name):
    """The page beside the built program, parsed, and checked to be
    well-formed and self-contained."""
    path = os.path.join(build_dir, "ui", name)
    check(os.path.isfile(path), f"no help page beside the program in {path}")
    with open(path, encoding="utf-8") as f:
        source = f.read()
    page = Page()
    page.feed(source)
    page.close()
    check(page.tags[:2] == ["!doctype html", "html"], "the page does not start with <!DOCTYPE html><html>")
    check(not page.open, f"elements left open: {page.open}")
    check("meta" in page.tags and "title" in page.tags, "no charset or title")
    check(not page.problems, "; ".join(page.problems))
    style = source[source.find("<style>"):source.find("</style>")]
    check("url(" not in style and "@import" not in style, "the style sheet loads a resource")
    for link in page.links:
        check(link.startswith("#") and link[1:] in page.ids, f"link {link!r} leaves the page or lands nowhere")
    return source, page


def section_texts(source):
    """Each <section>'s text by its id, in the page's order."""
    found = []
    for match in re.finditer(r'<section id="(\w+)"[^>]*>(.*?)</section>', source, re.S):
        found.append((match.group(1), match.group(2)))
    return found


def help_page_is_self_contained_and_complete(build_dir):
    source, page = read_page(build_dir, "help.html")
    check(page.langs.get("html") == "ja" and page.langs.get("en") == "en", f"languages: {page.langs}")

    text = " ".join(page.text)
    for needed in ("F1", "F2", "SKORVANE.INI", "Time Up", "NO RECORD", "3 分", "7 点", "3 minutes", "7 goals",
                   "練習用", "攻撃的", "バランス型", "防御が得意", "機敏だがそそっかしい", "勝てるものなら",
                   "左ボタン", "右ボタン", "Left button", "Right button"):
        check(needed in text, f"the page does not mention {needed!r}")
    for level in range(6):
        check(text.count(f"Level {level}") >= 2, f"Level {level} is not described in both languages")
    log(f"{len(source)} characters, {len(page.tags)} elements, links {page.links}")


def english_page_is_the_same_page_with_its_english_part_first(build_dir):
    """help_en.html, which an English interface opens: self-contained, in
    English, the English section first and then the Japanese one, each word
    for word as in help.html."""
    japanese_first, _ = read_page(build_dir, "help.html")
    english_first, page = read_page(build_dir, "help_en.html")
    check(page.langs.get("html") == "en" and page.langs.get("ja") == "ja" and page.langs.get("en") == "en",
          f"languages: {page.langs}")
    sections = section_texts(english_first)
    check([name for name, _ in sections] == ["en", "ja"], f"sections in the order {[n for n, _ in sections]}")
    check(dict(sections) == dict(section_texts(japanese_first)), "the sections differ from help.html's")
    check(english_first.count("<section") == japanese_first.count("<section"), "a section more or less")
    check(page.links[:1] == ["#en"], f"the first link is {page.links[:1]}, not the English part")
    log(f"{len(english_first)} characters, sections {[name for name, _ in sections]}")


CASES = {"help_page_is_self_contained_and_complete": help_page_is_self_contained_and_complete,
         "english_page_is_the_same_page_with_its_english_part_first":
             english_page_is_the_same_page_with_its_english_part_first}

if __name__ == "__main__":
    raise SystemExit(main(CASES))
