/*
 * Gives the delegate interface's virtual destructor its single out-of-line definition.
 */
#include "UiDelegate.h"

UiDelegate::~UiDelegate() = default;
