/* Counts the frames a window program shows, from outside it: preloaded (LD_PRELOAD) into the
 * program, it stands in for SDL_GL_SwapWindow, passes each call on to SDL, and keeps in the file
 * named by WH_FRAME_PROBE two 64-bit numbers: the frames swapped so far, and the wall clock
 * (CLOCK_REALTIME, ns) of the first swap. measure_window.sh builds it and reads the file while
 * the program runs; the program is the same one a player runs, unchanged. */
#define _GNU_SOURCE
#include <dlfcn.h>
#include <fcntl.h>
#include <stdint.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <time.h>
#include <unistd.h>

static volatile uint64_t* counters;

static void open_counters(void)
{
    const char* path = getenv("WH_FRAME_PROBE");
    if (path == NULL) return;
    const int fd = open(path, O_RDWR | O_CREAT, 0644);
    if (fd < 0) return;
    if (ftruncate(fd, 2 * sizeof(uint64_t)) == 0) {
        void* at = mmap(NULL, 2 * sizeof(uint64_t), PROT_READ | PROT_WRITE, MAP_SHARED, fd, 0);
        if (at != MAP_FAILED) counters = at;
    }
    close(fd);
}

void SDL_GL_SwapWindow(void* window)
{
    static void (*swap)(void*);
    if (swap == NULL) {
        swap = (void (*)(void*))dlsym(RTLD_NEXT, "SDL_GL_SwapWindow");
        open_counters();
    }
    swap(window);
    if (counters == NULL) return;
    if (counters[0] == 0) {
        struct timespec now;
        clock_gettime(CLOCK_REALTIME, &now);
        counters[1] = (uint64_t)now.tv_sec * 1000000000u + (uint64_t)now.tv_nsec;
    }
    __atomic_add_fetch(&counters[0], 1, __ATOMIC_RELAXED);
}
