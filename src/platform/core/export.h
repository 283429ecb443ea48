#pragma once
// Symbols of libkavro_db that the host and the plug-in share (exception types above all:
// a catch by type across shared libraries needs the type info visible).
#define KAVRO_EXPORT __attribute__((visibility("default")))
