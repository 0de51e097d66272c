# The shared library as a Java VM loads it (included by tests/CMakeLists.txt):
# - library_exports: what libbubblejar.so exports is exactly its entry points;
# - jvm_bridge: a Java program loads the library with System.loadLibrary, drives the game on its
#   own engine thread and checks every call into the activity, under -Xcheck:jni (any JNI
#   warning fails it); jvm_bridge_native_thread plays the same with the game on a native thread
#   of the library's own, as on Android;
# - jvm_exit, jvm_exit_native_thread: a VM that exits with the game still up ends by itself and
#   cleanly, and the reward it stored before is there for the next VM.
# Skipped, with the reason, when the build found no JDK.
if(NOT TARGET bubblejar_shared)
  return()
endif()
set(JVM_DIR ${CMAKE_CURRENT_SOURCE_DIR}/jvm)

if(BJ_HAVE_JNI)
  set(JVM_EXPORTS jni)
else()
  set(JVM_EXPORTS no-jni)
endif()
add_test(NAME library_exports
         COMMAND bash ${JVM_DIR}/check_exports.sh $<TARGET_FILE:bubblejar_shared> ${JVM_EXPORTS})

if(NOT BJ_HAVE_JNI OR NOT Java_JAVA_EXECUTABLE)
  foreach(test jvm_bridge jvm_bridge_native_thread jvm_exit jvm_exit_native_thread)
    add_test(NAME ${test} COMMAND sh -c
             "echo '${test} skipped: no JDK was found when the build was configured (scripts/deps.sh installs openjdk-17-jdk-headless)'; exit 77")
    set_tests_properties(${test} PROPERTIES SKIP_RETURN_CODE 77)
  endforeach()
  return()
endif()

add_executable(bj_seed_profile ${JVM_DIR}/seed/SeedProfile.cpp)
target_link_libraries(bj_seed_profile PRIVATE game engine)

file(GLOB JVM_SOURCES CONFIGURE_DEPENDS ${JVM_DIR}/java/com/vantrelle/*.java)
set(JVM_CLASSES ${CMAKE_CURRENT_BINARY_DIR}/jvm/classes)
add_custom_command(
  OUTPUT ${JVM_CLASSES}/com/vantrelle/JvmHarness.class
  COMMAND ${CMAKE_COMMAND} -E make_directory ${JVM_CLASSES}
  # Class files any VM from 11 on runs (javac and java may come from different JDKs); warnings
  # shown, not fatal: newer JDKs flag System.loadLibrary itself as restricted.
  COMMAND ${Java_JAVAC_EXECUTABLE} --release 11 -Xlint:all -d ${JVM_CLASSES} ${JVM_SOURCES}
  DEPENDS ${JVM_SOURCES}
  COMMENT "Compiling the Java activity double and the JVM harness")
add_custom_target(jvm_classes ALL DEPENDS ${JVM_CLASSES}/com/vantrelle/JvmHarness.class)
add_dependencies(jvm_classes bubblejar_shared bj_seed_profile)

# An instrumented library needs its sanitizer runtimes loaded before the VM's own code; the VM's
# deliberate faults (its null checks are SIGSEGVs) stay its own, and what the VM keeps until exit
# is not the library's leak.
set(JVM_ENVIRONMENT "BJ_CONTENT_DIR=${BJ_CONTENT_DIR}")
if(BJ_SANITIZE)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libasan.so
                  OUTPUT_VARIABLE ASAN_RUNTIME OUTPUT_STRIP_TRAILING_WHITESPACE)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=libubsan.so
                  OUTPUT_VARIABLE UBSAN_RUNTIME OUTPUT_STRIP_TRAILING_WHITESPACE)
  list(APPEND JVM_ENVIRONMENT "BJ_JVM_PRELOAD=${ASAN_RUNTIME}:${UBSAN_RUNTIME}"
       "BJ_JVM_ASAN_OPTIONS=detect_leaks=0:handle_segv=0:allow_user_segv_handler=1:abort_on_error=1")
endif()
foreach(engine java native)
  set(suffix "")
  if(engine STREQUAL "native")
    set(suffix _native_thread)
  endif()
  add_test(NAME jvm_bridge${suffix}
           COMMAND bash ${JVM_DIR}/run_jvm.sh ${Java_JAVA_EXECUTABLE} ${JVM_CLASSES}
                   $<TARGET_FILE:bj_seed_profile>
                   $<TARGET_FILE_DIR:bubblejar_shared> ${BJ_CONTENT_DIR}
                   ${CMAKE_CURRENT_BINARY_DIR}/jvm/jvm_bridge${suffix} ${engine})
  add_test(NAME jvm_exit${suffix}
           COMMAND bash ${JVM_DIR}/run_exit.sh ${Java_JAVA_EXECUTABLE} ${JVM_CLASSES}
                   $<TARGET_FILE_DIR:bubblejar_shared> ${BJ_CONTENT_DIR}
                   ${CMAKE_CURRENT_BINARY_DIR}/jvm/jvm_exit${suffix} ${engine})
  set_tests_properties(jvm_bridge${suffix} jvm_exit${suffix} PROPERTIES
                       ENVIRONMENT "${JVM_ENVIRONMENT}" TIMEOUT 600)
endforeach()
