// A tree's removal as plainly as it can be made, to tell what threads cost
// the kernel's deletions: a statx and an unlinkat a file, each directory
// opened without following a link; the directories at the tree's top are
// shared among THREADS threads, held to the processor the program starts on
// when PIN is 1. The tree's top itself stays.
//
//   remove_threads THREADS PIN DIR
#define _GNU_SOURCE
#include <dirent.h>
#include <fcntl.h>
#include <pthread.h>
#include <sched.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>
#include <unistd.h>

static int g_Top;
static int g_Pin;
static int g_Cpu;
static char (*g_Names)[256];
static int g_Count;
static int g_Next;
static pthread_mutex_t g_Lock = PTHREAD_MUTEX_INITIALIZER;

static void Empty(int dirFd)
{
    DIR* listing = fdopendir(dup(dirFd));
    if (!listing)
        return;
    const struct dirent* entry;
    while ((entry = readdir(listing))) {
        if (strcmp(entry->d_name, ".") == 0 || strcmp(entry->d_name, "..") == 0)
            continue;
        struct statx sx;
        if (statx(dirFd, entry->d_name, AT_SYMLINK_NOFOLLOW, STATX_TYPE | STATX_SIZE, &sx) != 0)
            continue;
        if (S_ISDIR(sx.stx_mode)) {
            const int child = openat(dirFd, entry->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
            if (child >= 0) {
                Empty(child);
                close(child);
            }
            unlinkat(dirFd, entry->d_name, AT_REMOVEDIR);
        } else {
            unlinkat(dirFd, entry->d_name, 0);
        }
    }
    closedir(listing);
}

static void* Work(void* unused)
{
    (void)unused;
    if (g_Pin) {
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(g_Cpu, &one);
        pthread_setaffinity_np(pthread_self(), sizeof(one), &one);
    }
    for (;;) {
        pthread_mutex_lock(&g_Lock);
        const int at = g_Next++;
        pthread_mutex_unlock(&g_Lock);
        if (at >= g_Count)
            return NULL;
        const int dir = openat(g_Top, g_Names[at], O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
        if (dir >= 0) {
            Empty(dir);
            close(dir);
            unlinkat(g_Top, g_Names[at], AT_REMOVEDIR);
        } else {
            unlinkat(g_Top, g_Names[at], 0);
        }
    }
}

int main(int argc, char** argv)
{
    if (argc != 4) {
        fprintf(stderr, "usage: remove_threads THREADS PIN DIR\n");
        return 2;
    }
    const int threads = atoi(argv[1]);
    g_Pin = atoi(argv[2]);
    g_Cpu = sched_getcpu();
    g_Top = open(argv[3], O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
    DIR* top = g_Top >= 0 ? fdopendir(dup(g_Top)) : NULL;
    if (threads < 1 || threads > 64 || !top) {
        fprintf(stderr, "remove_threads: cannot read %s\n", argv[3]);
        return 1;
    }
    int room = 64;
    g_Names = malloc(sizeof(*g_Names) * room);
    const struct dirent* entry;
    while ((entry = readdir(top))) {
        if (strcmp(entry->d_name, ".") == 0 || strcmp(entry->d_name, "..") == 0)
            continue;
        if (g_Count == room)
            g_Names = realloc(g_Names, sizeof(*g_Names) * (room *= 2));
        snprintf(g_Names[g_Count++], sizeof(*g_Names), "%s", entry->d_name);
    }
    closedir(top);
    pthread_t ids[64];
    for (int i = 0; i < threads; ++i)
        pthread_create(&ids[i], NULL, Work, NULL);
    for (int i = 0; i < threads; ++i)
        pthread_join(ids[i], NULL);
    return 0;
}
