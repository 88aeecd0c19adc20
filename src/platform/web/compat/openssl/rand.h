// OpenSSL's RAND_bytes for the web build: the browser's cryptographic random source.
#pragma once

int RAND_bytes(unsigned char* buf, int num);
