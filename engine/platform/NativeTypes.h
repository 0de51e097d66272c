#pragma once
// The native-interface types that exported entry points are written with. They come from jni.h
// wherever it is at hand (Android, or a desktop with a JDK); otherwise the desktop build
// declares the few it needs itself, as opaque handles of the same shape, so that the same entry
// point compiles and can be called on both.

#if defined(__ANDROID__) || defined(BJ_HAVE_JNI)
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
