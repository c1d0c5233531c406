#pragma once

// Makes list hold copies of the items of source, in order: the Assign of every container
// whose items are copied one by one (notes, tracks, key lock positions, iButton keys).
template <class TList> void AssignCopies(TList& list, const TList& source) {
    if (&list == &source)
        return;
    list.Clear();
    for (int i = 0; i < source.Count(); ++i)
        list.Add()->Assign(*source.Items(i));
}
