/*
 * Nested scopes form a per-thread stack through outer_; Note writes only to the innermost scope,
 * and the first path noted wins.
 */
#include "UnreadGroup.h"

namespace {
thread_local UnreadGroup* t_current = nullptr;
} // namespace

UnreadGroup::UnreadGroup() : outer_(t_current)
{
    t_current = this;
}

UnreadGroup::~UnreadGroup()
{
    t_current = outer_;
}

void UnreadGroup::Note(const QString& path)
{
    if (t_current && t_current->path_.isEmpty())
        t_current->path_ = path;
}
