/* A C program built against the installed library through pkg-config. */
#include <Text/Hyphenation/hyphenation.h>
#include <stdio.h>
#include <string.h>

int main(void) {
    char out[64];
    size_t needed = 0;
    int en = th_find_language("en-US");
    if (th_hyphenate(en, "hyphenation", 11, "-", out, sizeof out, &needed, NULL, 0) != TH_OK)
        return 1;
    printf("%s\n", out);
    return strcmp(out, "hy-phen-ation") == 0 ? 0 : 1;
}
