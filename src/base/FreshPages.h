#pragma once

#include <cstddef>

// Makes the memory pages of a fresh buffer of many megabytes (a file's text,
// a record's written text) before it is written, in huge pages where the
// kernel has them. The bytes stay as they are. A buffer under a megabyte, or
// a kernel without the advice, is left as it is: its pages come by faults.
void prepareFreshPages(char* data, std::size_t size);
