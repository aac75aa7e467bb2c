/* A plain C program that calls ShowDialogFunc as an outside caller does: it
 * loads libFnsmith.so with dlopen, links nothing of Qt or of the package, and
 * calls the entry CALLS times in a row, saying what each call returned.
 *
 *   c_host LIBRARY HELPFILE PROGDIR CALLS
 */
#include <dlfcn.h>
#include <stdbool.h>
#include <stdio.h>
#include <stdlib.h>

typedef bool (*ShowDialogFuncEntry)(const char* helpFile, const char* progDir);

int main(int argc, char** argv) {
    if (argc != 5) {
        fprintf(stderr, "usage: c_host LIBRARY HELPFILE PROGDIR CALLS\n");
        return 2;
    }
    void* library = dlopen(argv[1], RTLD_NOW | RTLD_LOCAL);
    if (!library) {
        fprintf(stderr, "%s\n", dlerror());
        return 2;
    }
    ShowDialogFuncEntry entry = (ShowDialogFuncEntry)dlsym(library, "ShowDialogFunc");
    if (!entry) {
        fprintf(stderr, "%s\n", dlerror());
        return 2;
    }
    const int calls = atoi(argv[4]);
    for (int call = 1; call <= calls; ++call) {
        const bool compiled = entry(argv[2], argv[3]);
        printf("ShowDialogFunc %d: %d\n", call, compiled ? 1 : 0);
        fflush(stdout);
    }
    printf("host goes on\n");
    return 0;
}
