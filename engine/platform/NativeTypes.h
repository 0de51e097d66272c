#pragma once
// The native-interface types that exported entry points are written with. On Android they come
// from the NDK's jni.h; the desktop build declares the few it needs itself, as opaque handles
// of the same shape, so the same entry point compiles and can be called on both.

#if defined(__ANDROID__)
#include <jni.h>
#else
#include <cstdint>

struct DesktopNativeEnv;
struct DesktopNativeObject;

using JNIEnv = DesktopNativeEnv;
using jobject = DesktopNativeObject*;
using jint = std::int32_t;

#define JNIEXPORT __attribute__((visibility("default")))
#define JNICALL
#endif
