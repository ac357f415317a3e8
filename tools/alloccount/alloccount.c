// A counting allocator loaded into the game from outside (LD_PRELOAD): it counts every call of the
// C allocation functions, which operator new and Bullet's allocator both end in, and writes the
// totals to the file named by CORVANE_ALLOC_COUNT_OUT when the process exits. Two runs of one seed
// that differ only in length give the allocations of the stretch between them.
#define _GNU_SOURCE
#include <stdatomic.h>
#include <stddef.h>
#include <stdio.h>
#include <stdlib.h>

extern void* __libc_malloc(size_t);
extern void* __libc_calloc(size_t, size_t);
extern void* __libc_realloc(void*, size_t);
extern void* __libc_memalign(size_t, size_t);
extern void __libc_free(void*);

static atomic_ullong g_count, g_bytes;

static void count(size_t n) {
  atomic_fetch_add_explicit(&g_count, 1, memory_order_relaxed);
  atomic_fetch_add_explicit(&g_bytes, n, memory_order_relaxed);
}

void* malloc(size_t n) {
  count(n);
  return __libc_malloc(n);
}
void* calloc(size_t k, size_t n) {
  count(k * n);
  return __libc_calloc(k, n);
}
void* realloc(void* p, size_t n) {
  count(n);
  return __libc_realloc(p, n);
}
void* memalign(size_t a, size_t n) {
  count(n);
  return __libc_memalign(a, n);
}
void* aligned_alloc(size_t a, size_t n) {
  count(n);
  return __libc_memalign(a, n);
}
int posix_memalign(void** out, size_t a, size_t n) {
  count(n);
  void* p = __libc_memalign(a, n);
  if (!p) return 12;  // ENOMEM
  *out = p;
  return 0;
}
void free(void* p) { __libc_free(p); }

__attribute__((destructor)) static void write_totals(void) {
  const char* path = getenv("CORVANE_ALLOC_COUNT_OUT");
  if (!path || !*path) return;
  FILE* f = fopen(path, "w");
  if (!f) return;
  fprintf(f, "{\"allocations\": %llu, \"bytes\": %llu}\n", (unsigned long long)atomic_load(&g_count),
          (unsigned long long)atomic_load(&g_bytes));
  fclose(f);
}
