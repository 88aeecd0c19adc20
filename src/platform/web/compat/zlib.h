// The part of zlib the protocol helpers use, for the web build (emcc's zlib is a port it would
// download). compress2 writes a valid zlib stream of stored blocks (the packed replay is small);
// inflate reads any zlib stream (stored, fixed and dynamic Huffman blocks) with the Adler-32
// check. Same names, codes and results as zlib's for these uses.
#pragma once

#include <cstddef>

typedef unsigned char Bytef;
typedef unsigned int uInt;
typedef unsigned long uLong;
typedef unsigned long uLongf;

#define Z_OK 0
#define Z_STREAM_END 1
#define Z_STREAM_ERROR (-2)
#define Z_DATA_ERROR (-3)
#define Z_MEM_ERROR (-4)
#define Z_BUF_ERROR (-5)
#define Z_NO_FLUSH 0
#define Z_FINISH 4
#define Z_BEST_COMPRESSION 9
#define Z_DEFAULT_COMPRESSION (-1)

struct z_stream_s {
    const Bytef* next_in = nullptr;
    uInt avail_in = 0;
    uLong total_in = 0;
    Bytef* next_out = nullptr;
    uInt avail_out = 0;
    uLong total_out = 0;
    const char* msg = nullptr;
    void* state = nullptr;
};
typedef struct z_stream_s z_stream;

uLong compressBound(uLong sourceLen);
int compress2(Bytef* dest, uLongf* destLen, const Bytef* source, uLong sourceLen, int level);
int inflateInit(z_stream* strm);
int inflate(z_stream* strm, int flush);
int inflateEnd(z_stream* strm);
