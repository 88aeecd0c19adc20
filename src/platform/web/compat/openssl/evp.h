// The part of OpenSSL's EVP interface the protocol helpers use (MD5 digest, base64 blocks), for
// the web build, where OpenSSL is not available. Same names and results.
#pragma once

#include <cstddef>

#define EVP_MAX_MD_SIZE 64

struct evp_md_st;
typedef struct evp_md_st EVP_MD;
struct engine_st;
typedef struct engine_st ENGINE;

const EVP_MD* EVP_md5();
// MD5 only (the one digest the protocol names). Returns 1.
int EVP_Digest(const void* data, std::size_t count, unsigned char* md, unsigned int* size,
               const EVP_MD* type, ENGINE* impl);
// Base64 with padding, NUL-terminated; returns the length without the NUL.
int EVP_EncodeBlock(unsigned char* t, const unsigned char* f, int n);
// Decodes whole 4-character groups (padding counts as zero bytes, as OpenSSL's does); -1 on a
// character outside the alphabet or a length not a multiple of 4.
int EVP_DecodeBlock(unsigned char* t, const unsigned char* f, int n);
