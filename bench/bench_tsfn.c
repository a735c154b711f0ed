// Bench-only peer: the same latency probe as the helper's, delivered through
// a N-API thread-safe function instead of an event context.
#include <node_api.h>
#include <pthread.h>
#include <stdint.h>
#include <stdlib.h>
#include <time.h>
#include <uv.h>

// Latency fills a Probe and creates the thread-safe function on the JavaScript thread, then starts
// a detached thread in Post. Post sends stamps with pauses between them, and CallJs unpacks each
// on the JavaScript thread. Once the thread runs, Post owns the Probe: it sends the closing mark,
// releases the function and frees the Probe.
typedef struct {
  napi_threadsafe_function tsfn;
  int samples;
} Probe;

// The value travels in the data pointer: the stamp shifted left, the low bit
// marking the last call.
static void CallJs(napi_env env, napi_value js_cb, void* context, void* data) {
  (void)context;
  // env is null while the function is torn down, when JavaScript can no longer be called.
  if (env == NULL) return;
  uintptr_t word = (uintptr_t)data;
  napi_value argv[2], undefined;
  // With 64-bit pointers the stamp keeps all 32 bits but arrives signed: 0xffffffff becomes -1.
  napi_create_int32(env, (int32_t)(uint32_t)(word >> 1), &argv[0]);
  napi_get_boolean(env, (word & 1) != 0, &argv[1]);
  napi_get_undefined(env, &undefined);
  napi_call_function(env, undefined, js_cb, 2, argv, NULL);
}

static void Pause(long micros) {
  struct timespec t = {0, micros * 1000};
  nanosleep(&t, NULL);
}

static void* Post(void* arg) {
  Probe* probe = (Probe*)arg;
  unsigned seed = (unsigned)probe->samples;
  for (int i = 0; i < probe->samples; ++i) {
    // Gives 200 to 600 microseconds; the seed is the sample count, so equal counts repeat the same
    // pauses.
    Pause(200 + (long)(rand_r(&seed) % 401));
    uintptr_t stamp = (uintptr_t)(uv_hrtime() & 0xffffffffu);
    napi_call_threadsafe_function(probe->tsfn, (void*)(stamp << 1),
                                  napi_tsfn_nonblocking);
  }
  Pause(20000);
  // The word 1 unpacks to stamp 0 with the last flag true.
  napi_call_threadsafe_function(probe->tsfn, (void*)(uintptr_t)1,
                                napi_tsfn_nonblocking);
  napi_release_threadsafe_function(probe->tsfn, napi_tsfn_release);
  free(probe);
  return NULL;
}

// latency(samples, onValue(stamp, last))
static napi_value Latency(napi_env env, napi_callback_info info) {
  size_t argc = 2;
  napi_value argv[2], name;
  napi_get_cb_info(env, info, &argc, argv, NULL, NULL);
  Probe* probe = calloc(1, sizeof *probe);
  napi_get_value_int32(env, argv[0], &probe->samples);
  napi_create_string_utf8(env, "bench:tsfn", NAPI_AUTO_LENGTH, &name);
  // Queue size 0 means no limit, so the non-blocking sends never find it full; the thread count of
  // 1 is Post's.
  if (napi_create_threadsafe_function(env, argv[1], NULL, name, 0, 1, NULL,
                                      NULL, NULL, CallJs,
                                      &probe->tsfn) != napi_ok) {
    free(probe);
    return NULL;
  }
  pthread_t thread;
  pthread_create(&thread, NULL, Post, probe);
  pthread_detach(thread);
  return NULL;
}

NAPI_MODULE_INIT() {
  napi_value fn;
  napi_create_function(env, "latency", NAPI_AUTO_LENGTH, Latency, NULL, &fn);
  napi_set_named_property(env, exports, "latency", fn);
  return exports;
}
