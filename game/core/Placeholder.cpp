namespace rudire {}
